/*
 * Gives each session component its registered type name and the named fields through which the
 * registry's users, the scene check among them, reach its members.
 */
#include "session/register_session.h"

#include "platform/core/registry.h"
#include "session/bot_route.h"
#include "session/game_manager.h"
#include "session/level_manager.h"
#include "session/level_message.h"

// A reference named here or in the Reflect of LevelManager or LevelMessage must be set in the
// data: the scene check walks these fields and refuses the load over a null one.
void GameManager::Reflect(eng::TypeBuilder<GameManager>& t) {
  t.Field("cinema_Main", &GameManager::cinema_Main).Field("tapToStart", &GameManager::tapToStart);
  t.Field("failPanelDelay", &GameManager::failPanelDelay).Field("failShake", &GameManager::failShake);
  t.Field("sellDelay", &GameManager::sellDelay).Field("winPanelDelay", &GameManager::winPanelDelay);
  t.Field("winPanelAfterLastSale", &GameManager::winPanelAfterLastSale);
  t.Field("levelCameraRidesTrain", &GameManager::levelCameraRidesTrain);
}

void LevelManager::Reflect(eng::TypeBuilder<LevelManager>& t) {
  t.Field("levels", &LevelManager::levels).Field("levelNumText", &LevelManager::levelNumText);
}

void LevelMessage::Reflect(eng::TypeBuilder<LevelMessage>& t) {
  t.Field("virtualCamera", &LevelMessage::virtualCamera).Field("sellPos_", &LevelMessage::sellPos_);
  t.Field("_sellPos", &LevelMessage::_sellPos).Field("playerEndPos", &LevelMessage::playerEndPos);
}

void BotRoute::Reflect(eng::TypeBuilder<BotRoute>& t) { t.Field("points", &BotRoute::points); }

// The scene check finds components by these strings and casts on the name alone, so a name must
// stay paired with its class.
void RegisterSessionComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<GameManager>("GameManager");
  r.Add<LevelManager>("LevelManager");
  r.Add<LevelMessage>("LevelMessage");
  r.Add<BotRoute>("BotRoute");
}
