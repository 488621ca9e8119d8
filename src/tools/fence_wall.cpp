#include "tools/fence_wall.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"

namespace {
constexpr const char* kHolderName = "FenceWall";
constexpr float kRad2Deg = 57.29578f;
}  // namespace

void FenceWall::TraversePath(const SegmentVisitor& callback) const {
  eng::Transform* parent = PathParent.Get();
  if (!parent) return;
  const int n = parent->ChildCount();
  if (n < 3) return;  // two points make no wall at all, not even one
  for (int i = 0; i + 1 < n; ++i) callback(*parent->GetChild(i), *parent->GetChild(i + 1));
  if (IsClose) callback(*parent->GetChild(n - 1), *parent->GetChild(0));
}

void FenceWall::CreateWall(eng::Transform& pos1, eng::Transform& pos2,
                           const std::function<void(eng::GameObject&)>& onCreate) {
  const eng::Vec3 p1 = pos1.Position(), p2 = pos2.Position();
  eng::GameObject& wall =
      GetScene().CreateGameObject(pos1.GetGameObject().Name() + "->" + pos2.GetGameObject().Name());
  const float d = glm::distance(p1, p2);
  auto* box = wall.AddComponent<eng::BoxCollider>();
  box->size = eng::Vec3(d + BareSize, Size.y, Size.x);  // length along the segment, height, thickness
  box->center = eng::Vec3(0.0f, Size.y * 0.5f, 0.0f);   // standing on the segment
  wall.GetTransform().SetParent(&GetTransform(), true);
  wall.SetLayer(eng::layers::FromName("Wall"));
  // Two points at one place give no direction: the wall then stands there,
  // BareSize long, unturned.
  const eng::Vec3 dir = d > 0.0f ? (p2 - p1) / d : eng::Vec3(0.0f);
  wall.GetTransform().SetPosition(p1 + dir * (d * 0.5f));
  float yaw = d > 0.0f ? std::asin(std::clamp((p1.z - p2.z) / d, -1.0f, 1.0f)) * kRad2Deg : 0.0f;
  if (p1.x - p2.x > 0.0f) yaw = -yaw;
  wall.GetTransform().SetEulerAngles(eng::Vec3(0.0f, yaw, 0.0f));
  if (onCreate) onCreate(wall);
}

void FenceWall::CreateFenceWall() {
  if (!PathParent) return;
  eng::Scene& scene = GetScene();
  for (eng::Transform* child : GetTransform().Children())
    if (child->GetGameObject().Name() == kHolderName) {
      scene.DestroyImmediate(child->GetGameObject());
      break;
    }
  // At the world origin, so the walls keep exactly the placement computed
  // from the points whatever this object's own transform.
  eng::GameObject& holder = scene.CreateGameObject(kHolderName);
  TraversePath([&](eng::Transform& a, eng::Transform& b) {
    CreateWall(a, b, [&](eng::GameObject& wall) { wall.GetTransform().SetParent(&holder.GetTransform(), true); });
  });
  holder.GetTransform().SetParent(&GetTransform(), true);
}

void FenceWall::Start() {
  if (buildOnLoad) CreateFenceWall();
}

void FenceWall::OnEnable() { GetScene().GetSystem<eng::Gizmos>().Add(*this); }

void FenceWall::OnDisable() {
  if (eng::Gizmos* gizmos = GetScene().FindSystem<eng::Gizmos>()) gizmos->Remove(*this);
}

void FenceWall::OnDrawGizmos(eng::Gizmos& gizmos) {
  if (!IsGizmos || !PathParent) return;
  TraversePath([&](eng::Transform& a, eng::Transform& b) { gizmos.DrawLine(a.Position(), b.Position()); });
}
