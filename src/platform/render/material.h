#pragma once
// How a mesh is shaded. The final surface colour is the vertex colour times
// `color`; builders bake the palette into vertices so one white material
// fits most props, and a tint (a flashing pick-up, a greyed wagon) is one
// field away.

#include "platform/core/math.h"

namespace eng {

struct Material {
  Color color{1.0f};
  // Added after lighting, unaffected by shadow and light: glowing coins, lamps.
  Vec3 emissive{0.0f};
  // Faceted shading. Every mesh is drawn faceted now (each triangle lit by
  // its last vertex's normal, see mesh.h), so this changes nothing; it is
  // kept so materials and scene data that ask for it stay valid.
  bool flat = false;
  bool castShadow = true;
  bool receiveShadow = true;
  // Its own colour only: no light or shadow (fog still applies): water glints, markers.
  bool unlit = false;
};

}  // namespace eng
