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
  // A paper particle's facing (the flat piece's own frame), its spin about
  // its own axis, and the phase of its sideways flutter; puffs ignore them.
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 spinAxis{0.0f, 1.0f, 0.0f};
  float spin = 0.0f;  // radians per second
  float phase = 0.0f;
  Color tint{1.0f};  // its own colour drawn at birth, times the eased colour
};

}  // namespace eng
