#include "platform/render/sky_region.h"

namespace eng {

int SkyRegion(const Mat4& inverseViewProj, const Vec3& cameraPos, Vec2 corners[5]) {
  // A far-plane point (x, y) maps to the homogeneous world point
  // x*C0 + y*C1 + C2 + C3; its ray points up where p.y - cam.y * p.w has the
  // sign of p.w. For a camera without a projective part (any rigid view)
  // p.w is the same across the screen, so that test is a half-plane.
  const Vec4 c0 = inverseViewProj[0], c1 = inverseViewProj[1], c23 = inverseViewProj[2] + inverseViewProj[3];
  const float w = c23.w;  // p.w at the screen centre; its sign holds everywhere
  const float sign = w < 0.0f ? -1.0f : 1.0f;
  auto upward = [&](const Vec2& p) {
    const Vec4 h = p.x * c0 + p.y * c1 + c23;
    return sign * (h.y - cameraPos.y * h.w);
  };
  const Vec2 square[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2& a = square[i];
    const Vec2& b = square[(i + 1) % 4];
    const float fa = upward(a), fb = upward(b);
    if (fa > 0.0f) corners[n++] = a;
    if ((fa > 0.0f) != (fb > 0.0f)) corners[n++] = a + (b - a) * (fa / (fa - fb));
  }
  return n >= 3 ? n : 0;
}

}  // namespace eng
