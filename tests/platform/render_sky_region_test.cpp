// The screen area above the horizon, for cameras pitched and rolled: the
// sky is drawn only there, so a wrong side or a missed corner shows as
// ground-coloured sky or sky below the horizon.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/sky_region.h"

using namespace eng;

namespace {

// A camera at height 2 looking along +Z pitched by `pitchDeg` (up positive)
// and rolled by `rollDeg`, with a 60 degree vertical field of view.
struct SkyCamera {
  Mat4 inverseViewProj;
  Vec3 position{0.0f, 2.0f, 0.0f};
};

SkyCamera Pitched(float pitchDeg, float rollDeg = 0.0f) {
  SkyCamera c;
  const float p = pitchDeg * kDeg2Rad, r = rollDeg * kDeg2Rad;
  const Vec3 forward(0.0f, std::sin(p), std::cos(p));
  const Vec3 level(0.0f, std::cos(p), -std::sin(p));  // up, square to the forward direction
  const Vec3 up(glm::rotate(Mat4(1.0f), r, forward) * Vec4(level, 0.0f));
  const Mat4 view = glm::lookAtLH(c.position, c.position + forward, up);
  const Mat4 proj = glm::perspectiveLH_NO(60.0f * kDeg2Rad, 0.5625f, 0.1f, 200.0f);
  c.inverseViewProj = glm::inverse(proj * view);
  return c;
}

// Whether the view ray through the far-plane point `ndc` points upward.
bool RayUp(const SkyCamera& c, const Vec2& ndc) {
  const Vec4 far = c.inverseViewProj * Vec4(ndc, 1.0f, 1.0f);
  return Vec3(far).y / far.w - c.position.y > 0.0f;
}

// Whether `p` lies inside the convex polygon (either winding).
bool Inside(const Vec2* corners, int n, const Vec2& p) {
  float sign = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % n];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::abs(cross) < 1e-6f) continue;
    if (sign == 0.0f) sign = cross;
    else if ((cross > 0.0f) != (sign > 0.0f)) return false;
  }
  return true;
}

}  // namespace

TEST(SkyRegion, CoversExactlyThePointsWhoseRayPointsUp) {
  struct Case {
    const char* name;
    float pitch, roll;
    int corners;  // 0: no sky at all; 4: the whole screen
  };
  const Case cases[] = {
      {"looking down at the ground, as the game's camera does", -50.0f, 0.0f, 0},
      {"level: the top half", 0.0f, 0.0f, 4},
      {"slightly down: a strip along the top", -20.0f, 0.0f, 4},
      {"looking up past half the field of view: all sky", 45.0f, 0.0f, 4},
      {"level and rolled: the horizon cuts two sides", 0.0f, 30.0f, 4},
      {"down and rolled: one corner of sky", -25.0f, 40.0f, 3},
      {"up and rolled: all but one corner", 25.0f, 40.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SkyCamera cam = Pitched(c.pitch, c.roll);
    Vec2 corners[5];
    const int n = SkyRegion(cam.inverseViewProj, cam.position, corners);
    EXPECT_EQ(n, c.corners);
    // A grid of screen points: inside the region exactly where the ray rises.
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        const Vec2 p(-0.97f + 0.097f * static_cast<float>(i), -0.97f + 0.097f * static_cast<float>(j));
        const bool up = RayUp(cam, p);
        if (n == 0) {
          EXPECT_FALSE(up) << p.x << ", " << p.y;
          continue;
        }
        // Points within a hair of the horizon may fall either way.
        const Vec2 nudge(0.0f, 0.002f);
        if (RayUp(cam, p + nudge) != RayUp(cam, p - nudge)) continue;
        EXPECT_EQ(Inside(corners, n, p), up) << p.x << ", " << p.y;
      }
  }
}
