/*
 * Spins the object each physics step until the run state is Finish, which latches stop.
 */
#include "player/roll.h"

#include "foundation/run_owner.h"
#include "platform/core/scene.h"

void Roll::FixedUpdate() {
  if (RunOwner::Get().State() == GameStateEnum::Finish) {
    stop = true;
    return;
  }
  if (!stop) GetTransform().RotateLocal(eng::Vec3(-1, 0, 0), rSpeed * GetScene().GetTime().FixedDeltaTime());
}
