#pragma once
// The line a level's designer means the character to follow: waypoints on
// the ground from the start to beyond the end. The simulation's bot steers
// along it; the game itself never reads it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

class BotRoute : public eng::Component {
public:
  std::vector<eng::Vec3> points;  // world positions once the level sits at the origin

  static void Reflect(eng::TypeBuilder<BotRoute>& t);
};
