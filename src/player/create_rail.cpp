/*
 * Records its object's position and rotation as it moves, and lays rails from that queue a few
 * samples behind it. Each rail comes from a pool, joins the player's list, extends the spline and
 * is tilted to the terrain. The two queues are pushed, popped and cleared together, so their
 * fronts belong to the same sample.
 */
#include "player/create_rail.h"

#include <algorithm>

#include "foundation/run_owner.h"
#include "foundation/run_screen.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "player/player_controller.h"
#include "pools/lpool_manager.h"

using eng::Quat;
using eng::Vec3;

void CreateRail::Start() {
  currentPos.clear();
  currentRotation.clear();
}

void CreateRail::Update() {
  RunOwner& session = RunOwner::Get();
  const GameStateEnum state = session.State();
  if (state != GameStateEnum::Playing && state != GameStateEnum::Completed) return;

  const Vec3 p = GetTransform().Position();
  if (std::find(currentPos.begin(), currentPos.end(), p) == currentPos.end() && glm::distance(p, lastPos) > railDis) {
    lastPos = p;
    lastQuaternion = GetTransform().Rotation();
    currentPos.push_back(p);
    currentRotation.push_back(lastQuaternion);
  }
  // Holds back `count` samples: with 3, the first rail is laid once the fourth is queued.
  if (static_cast<int>(currentPos.size()) <= count) return;

  if (session.State() == GameStateEnum::Playing) {
    if (railCount < 1) {
      session.Fail(RunFailure::OutOfRails);
    } else {
      LayRail();
      --railCount;
      RunScreen::Get().UpdateImageFill(static_cast<float>(railCount) / static_cast<float>(railMaxCount));
    }
  }
  // After completion rails cost nothing and the queue drains by one per update down to `count`.
  if (session.State() == GameStateEnum::Completed) LayRail();
}

void CreateRail::LayRail() {
  Vec3 p = currentPos.front();
  currentPos.pop_front();
  const Quat r = currentRotation.front();
  currentRotation.pop_front();
  p.y += offsetY;
  eng::GameObject& rail = LPoolManager::Release("Rail", p, r);
  PlayerController::Instance()->rails.emplace_back(&rail);
  trackSpline->AppendPoint(p);
  GetRailRotation(rail);
  ++railsLaid_;
}

void CreateRail::GetRailRotation(eng::GameObject& rail) {
  const eng::LayerMask mask = eng::layers::Mask({"Terrain"});
  eng::Transform& t = rail.GetTransform();
  const Vec3 down = t.Rotation() * Vec3(0, -1, 0);
  eng::RaycastHit hit;
  // Without terrain within 50 units the rail keeps its recorded rotation.
  if (!GetScene().GetSystem<eng::PhysicsWorld>().Raycast(t.Position(), down, 50.0f, mask, hit)) return;
  const Vec3 n = hit.normal;
  const Vec3 f = t.Forward();
  // The double cross product removes the part of forward along the normal: on level ground (0,
  // 0.6, 0.8) becomes (0, 0, 0.8).
  t.SetRotation(eng::math::LookRotation(glm::cross(n, glm::cross(f, n)), n));
}

void CreateRail::Init() {
  // Everything from index 2 on, in one go: a long track would otherwise be
  // trimmed one point at a time.
  if (trackSpline->PointCount() >= 3) trackSpline->DeletePointsFrom(2);
  currentPos.clear();
  currentRotation.clear();
  railsLaid_ = 0;
}

void CreateRail::UpdateRailCount(int value) {
  // Both are set so the bar starts full: with 20, the first rail leaves 19/20.
  railCount = value;
  railMaxCount = value;
}
