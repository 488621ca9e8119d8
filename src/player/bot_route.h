#pragma once
// The line a level's designer means the character to follow: waypoints on
// the ground from the start to beyond the end. The simulation's bot steers
// along it, and the runner eases back toward it after a drag (where the
// player controller asks it to).

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

class BotRoute : public eng::Component {
public:
  std::vector<eng::Vec3> points;  // world positions once the level sits at the origin

  static void Reflect(eng::TypeBuilder<BotRoute>& t);

  // The point on the ground `ahead` metres along the route from the point
  // of it nearest to `at` (x and z; the last point when the route ends
  // sooner). `cursor` is the segment found last time: the search runs
  // forward from it, over at most 40 segments, so a route that comes back
  // on itself is followed in order. False with fewer than two points.
  bool AimAhead(const eng::Vec3& at, float ahead, std::size_t& cursor, eng::Vec2& aim) const;
};
