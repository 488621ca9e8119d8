/*
 * Makes the components usable by name: each Reflect ties string names to members, and
 * RegisterPlayerComponents adds the types to the registry under their class names. State that the
 * components work out while running is largely left out of the field lists.
 */
#include "player/register_player.h"

#include "platform/core/registry.h"
#include "player/bot_route.h"
#include "player/camera_follow.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "player/roll.h"

// A string name is independent of the member it is tied to, so renaming the member alone leaves
// the exposed name unchanged.
void BotRoute::Reflect(eng::TypeBuilder<BotRoute>& t) { t.Field("points", &BotRoute::points); }

void CameraFollow::Reflect(eng::TypeBuilder<CameraFollow>& t) {
  t.Field("target", &CameraFollow::target).Field("lootAt", &CameraFollow::lootAt);
  t.Field("distance", &CameraFollow::distance).Field("height", &CameraFollow::height);
  t.Field("heightDamping", &CameraFollow::heightDamping).Field("rotationDamping", &CameraFollow::rotationDamping);
}

// The budget counts, the sample queues and the last sample are not listed, as they change during a
// run.
void CreateRail::Reflect(eng::TypeBuilder<CreateRail>& t) {
  t.Field("trackSpline", &CreateRail::trackSpline).Field("offsetY", &CreateRail::offsetY);
  t.Field("count", &CreateRail::count).Field("railDis", &CreateRail::railDis);
}

// The measured gap dis and the list of laid rails are absent: Start computes the first and Init
// empties the second. Although speed, turnSpeed and rSpeed are listed, InitData overwrites them
// when a speed grade is applied.
void PlayerController::Reflect(eng::TypeBuilder<PlayerController>& t) {
  t.Field("rollRail", &PlayerController::rollRail).Field("rSpeed", &PlayerController::rSpeed);
  t.Field("moveEnum", &PlayerController::moveEnum).Field("splineControllers", &PlayerController::splineControllers);
  t.Field("trainSplinePos", &PlayerController::trainSplinePos).Field("carriageLength", &PlayerController::carriageLength);
  t.Field("gravity", &PlayerController::gravity).Field("speed", &PlayerController::speed);
  t.Field("turnSpeed", &PlayerController::turnSpeed).Field("animator", &PlayerController::animator);
  t.Field("railMaxCount", &PlayerController::railMaxCount).Field("train", &PlayerController::train);
  t.Field("keyTurnRate", &PlayerController::keyTurnRate).Field("dragReferenceWidth", &PlayerController::dragReferenceWidth);
  t.Field("wallGuide", &PlayerController::wallGuide).Field("wallBump", &PlayerController::wallBump);
  t.Field("gapPerRise", &PlayerController::gapPerRise).Field("gapEase", &PlayerController::gapEase);
  t.Field("shortestGap", &PlayerController::shortestGap).Field("routeEase", &PlayerController::routeEase);
  t.Field("routeEaseDelay", &PlayerController::routeEaseDelay).Field("routeLookAhead", &PlayerController::routeLookAhead);
}

void Roll::Reflect(eng::TypeBuilder<Roll>& t) {
  t.Field("stop", &Roll::stop).Field("rSpeed", &Roll::rSpeed);
}

// The template argument selects the type and the string is its lookup name, so a new component
// needs its own line here as well as a Reflect.
void RegisterPlayerComponents() {
  auto& r = eng::ComponentRegistry::Instance();
  r.Add<PlayerController>("PlayerController");
  r.Add<CreateRail>("CreateRail");
  r.Add<CameraFollow>("CameraFollow");
  r.Add<Roll>("Roll");
  r.Add<BotRoute>("BotRoute");
}
