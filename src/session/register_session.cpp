#include "session/register_session.h"

#include "session/game_manager.h"
#include "session/level_manager.h"
#include "session/level_message.h"

void RegisterSessionComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<GameManager>("GameManager");
  r.Add<LevelManager>("LevelManager");
  r.Add<LevelMessage>("LevelMessage");
}
