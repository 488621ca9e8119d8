#include "player/roll.h"

#include "platform/core/scene.h"
#include "session/game_manager.h"

void Roll::FixedUpdate() {
  if (GameManager::Instance()->gameState == GameStateEnum::Finish) {
    stop = true;
    return;
  }
  if (!stop) GetTransform().RotateLocal(eng::Vec3(-1, 0, 0), rSpeed * GetScene().GetTime().FixedDeltaTime());
}
