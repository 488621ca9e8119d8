/*
 * Update casts a ray from the main camera through the pointer, stores each new hit point and
 * builds pieces from the stored points. DrawSegment turns two points into four AddQuad calls and a
 * joint sphere. Start has to run first, because the pieces are parented through LineObj. Clearing
 * the point list ends a line but leaves its pieces standing; they go only when the children of
 * LineObj are destroyed.
 */
#include "tools/draw_mesh_line.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_objects.h"

namespace {
// Covers the corners of the tube's square cross-section: 2 * sqrt(2).
constexpr float kSphereScale = 2.828427f;
// "No length limit": far beyond any scene, finite for the collision library.
constexpr float kRayLength = 1.0e6f;

// Compares squared distances, which saves a square root: points less than about 0.00001 apart
// count as one.
bool SamePoint(const eng::Vec3& a, const eng::Vec3& b) {
  const eng::Vec3 d = a - b;
  return glm::dot(d, d) < 9.99999944e-11f;
}
}  // namespace

void DrawMeshLine::Start() {
  LinePointContainer.clear();
  LineObj = &GetScene().CreateGameObject("Lines");
}

void DrawMeshLine::Update() {
  eng::Scene& scene = GetScene();
  const eng::Input& input = scene.GetInput();
  if (input.GetMouseButton(0)) {
    eng::Vec3 point(0.0f);  // where the joint goes when the ray hits nothing
    eng::RaycastHit hit;
    const eng::Camera* camera = eng::Camera::Main(scene);
    if (camera && scene.GetSystem<eng::PhysicsWorld>().Raycast(camera->ScreenPointToRay(input.MousePosition()),
                                                                kRayLength, eng::kDefaultRaycastLayers, hit)) {
      if (hit.collider->GetGameObject().Layer() != Layer) return;  // the whole frame, right-click and Escape too
      point = hit.point;
      if (!SamePoint(hit.point, last)) {
        last = hit.point;
        LinePointContainer.push_back(hit.point);
      }
    }
    const std::size_t n = LinePointContainer.size();
    if (n == 1) AddJointSphere(point);
    // Uses the stored points, not this frame's hit, so a ray that hits nothing still redraws the
    // last segment.
    if (n >= 2) DrawSegment(LinePointContainer[n - 2], LinePointContainer[n - 1]);
  }
  if (input.GetMouseButtonDown(1)) {
    // With fewer than three points the line stays open and its points are kept; Escape is not
    // looked at in this frame.
    if (LinePointContainer.size() < 3) return;
    DrawSegment(LinePointContainer.back(), LinePointContainer.front());
    LinePointContainer.clear();
  }
  if (input.GetKeyDown(eng::Key::Escape)) {
    LinePointContainer.clear();
    if (eng::GameObject* lines = LineObj.Get()) {
      // The loop walks its own list, so changes to the holder's children during destruction cannot
      // disturb it.
      const std::vector<eng::Transform*> pieces = lines->GetTransform().Children();
      for (eng::Transform* piece : pieces) scene.Destroy(piece->GetGameObject());
    }
  }
}

void DrawMeshLine::AddJointSphere(const eng::Vec3& p) {
  eng::GameObject& sphere = eng::CreatePrimitiveSphere(GetScene());
  sphere.GetTransform().SetParent(&LineObj->GetTransform(), true);
  // The tube rises 2 * LineWidth above its points, so lifting the sphere by LineWidth centres it
  // in the cross-section.
  sphere.GetTransform().SetPosition(eng::Vec3(p.x, p.y + LineWidth, p.z));
  sphere.GetTransform().SetLocalScale(eng::Vec3(LineWidth * kSphereScale));
}

void DrawMeshLine::DrawSegment(const eng::Vec3& a, const eng::Vec3& b) {
  const float w = LineWidth;
  // Height is left out, so a sloping segment keeps its full horizontal width.
  const float len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
  // Points at one horizontal place give the tube no sideways direction: its
  // edges then collapse onto the line (the quads have no area).
  const float u = len > 0.0f ? (b.z - a.z) * w / len : 0.0f;
  // (-u, v) is the horizontal direction turned a quarter and scaled to w. From (0,0,0) to (4,0,3)
  // with w = 0.5, len is 5, u 0.3 and v 0.4, so the left and right edges lie 1 apart, twice w.
  const float v = len > 0.0f ? (b.x - a.x) * w / len : 0.0f;
  const auto left = [&](const eng::Vec3& p) { return eng::Vec3(p.x - u, p.y, p.z + v); };
  const auto right = [&](const eng::Vec3& p) { return eng::Vec3(p.x + u, p.y, p.z - v); };
  const auto up = [&](const eng::Vec3& p) { return eng::Vec3(p.x, p.y + 2.0f * w, p.z); };
  // Names are not unique: with three points, the second segment and the closing one both get the
  // prefix "2".
  const std::string n = std::to_string(LinePointContainer.size() - 1);
  AddQuad(n + "_1", left(a), right(a), right(b), left(b));                  // bottom
  AddQuad(n + "_2", up(left(a)), up(right(a)), up(right(b)), up(left(b)));  // top
  AddQuad(n + "_3", up(right(a)), right(a), right(b), up(right(b)));        // right side
  AddQuad(n + "_4", left(a), up(left(a)), up(left(b)), left(b));            // left side
  // Only the end gets a sphere; the start got its own as the first point or as the end of the
  // segment before.
  AddJointSphere(b);
}

void DrawMeshLine::AddQuad(const std::string& name, const eng::Vec3& v0, const eng::Vec3& v1, const eng::Vec3& v2,
                           const eng::Vec3& v3) {
  // The corners are world positions used as mesh vertices, so they land on the picked points only
  // while the quad and its parent add no offset, turn or scale.
  eng::GameObject& quad = GetScene().CreateGameObject(name, &LineObj->GetTransform());
  auto* filter = quad.AddComponent<eng::MeshFilter>();
  quad.AddComponent<eng::MeshRenderer>()->material.color = mat;
  filter->SetVertices({v0, v1, v2, v3});
  // Both triangles share the v0-v2 diagonal and run against the corner order, so they face the
  // same way; the order of the arguments decides which.
  filter->SetTriangles({2, 1, 0, 0, 3, 2});
}
