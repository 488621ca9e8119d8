/*
 * Finds the route segment nearest to a position, starting at the caller's cursor, then walks the
 * remaining waypoints until the distance ahead is used up.
 */
#include "player/bot_route.h"

#include <algorithm>

bool BotRoute::AimAhead(const eng::Vec3& at, float ahead, std::size_t& cursor, eng::Vec2& aim) const {
  if (points.size() < 2) return false;
  const auto& pts = points;
  auto flat = [](const eng::Vec3& v) { return eng::Vec2(v.x, v.z); };
  const eng::Vec2 p = flat(at);
  float best = 1e30f;
  std::size_t bestIndex = cursor;
  for (std::size_t i = cursor; i + 1 < pts.size() && i < cursor + 40; ++i) {
    const eng::Vec2 a = flat(pts[i]), b = flat(pts[i + 1]);
    const eng::Vec2 ab = b - a;
    // The floor on the divisor keeps two coinciding waypoints from dividing by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
    const float d = glm::distance(p, a + ab * t);
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  cursor = bestIndex;
  // Walk ahead along the route.
  eng::Vec2 from = p;
  float left = ahead;
  aim = flat(pts.back());
  for (std::size_t i = cursor + 1; i < pts.size(); ++i) {
    const float d = glm::distance(from, flat(pts[i]));
    if (d >= left) {
      // With 5 ahead and the first waypoint 3 away, 2 are left; if the next lies 8 further, the
      // aim is a quarter of the way there.
      aim = from + (flat(pts[i]) - from) * (left / d);
      break;
    }
    left -= d;
    from = flat(pts[i]);
  }
  return true;
}
