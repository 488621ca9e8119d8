#pragma once
// How the game colours its ground (see eng::SetTerrainColoring): dark rock
// fading into the bottom of a pit, rock on steep faces, sand on shores,
// darker grass on hills, and grass brightening toward low ground, facets
// varying a little so flat ground still reads as low-poly.

#include "platform/render/terrain_mesh.h"

namespace art {

eng::Color TerrainColor(float meanHeight, float normalY, float jitter, const eng::TerrainStyle& style);

}  // namespace art
