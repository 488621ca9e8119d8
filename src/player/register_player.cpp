#include "player/register_player.h"

#include "player/camera_follow.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "player/roll.h"

void RegisterPlayerComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<PlayerController>("PlayerController");
  r.Add<CreateRail>("CreateRail");
  r.Add<CameraFollow>("CameraFollow");
  r.Add<Roll>("Roll");
}
