#pragma once
// One live particle, in world space. Size and colour are the current values
// (already eased from start to end over the particle's life) so the renderer
// draws them as they are.

#include "platform/core/math.h"

namespace eng {

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;       // seconds lived
  float lifetime = 1.0f;  // seconds it lives in all
  float size = 1.0f;      // world units across
  Color color{1.0f};
};

}  // namespace eng
