#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace eng::ui {

namespace {

constexpr float kTiny = 1e-12f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

RectTransform& GetOrAddRect(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

UiRect ScreenRectOf(const RectTransform& rt) {
  const std::array<Vec3, 4> c = rt.GetWorldCorners();
  Vec2 lo(c[0]);
  Vec2 hi(c[0]);
  for (const Vec3& p : c) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return UiRect{lo, hi - lo};
}

bool HasZeroScale(const Transform& t) {
  const Mat4& m = t.LocalToWorldMatrix();
  for (int axis = 0; axis < 3; ++axis)
    if (glm::dot(Vec3(m[axis]), Vec3(m[axis])) < kTiny) return true;
  return false;
}

bool ContainsScreenPoint(const RectTransform& rt, Vec2 p) {
  if (HasZeroScale(rt.GetTransform())) return false;
  const std::array<Vec3, 4> c = rt.GetWorldCorners();
  // The corners form a parallelogram (an affine image of the rect); the point
  // is inside when it lies on the same side of all four edges.
  const Vec2 q[4] = {Vec2(c[0]), Vec2(c[1]), Vec2(c[2]), Vec2(c[3])};
  const float area = Cross(q[1] - q[0], q[3] - q[0]);
  if (std::abs(area) < kTiny) return false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = q[i];
    const Vec2 b = q[(i + 1) % 4];
    // Inside, every edge sees the point turning the same way as the corners
    // themselves do (the sign of area); a mirrored element flips both.
    if (Cross(b - a, p - a) * area < 0.0f) return false;
  }
  return true;
}

Vec3 WorldToCanvasLocal(const Canvas& canvas, const Vec3& world) {
  return canvas.GetTransform().InverseTransformPoint(world);
}

}  // namespace eng::ui
