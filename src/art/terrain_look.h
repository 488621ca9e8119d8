#pragma once
// How the game colours its ground (see eng::SetTerrainColoring): a pit's
// walls dark and its bottom black inside a pale lit rim, rock on steep faces, sand on shores,
// darker grass on hills, and grass brightening toward low ground, facets
// varying a little so flat ground still reads as low-poly.

#include "platform/render/terrain_mesh.h"

namespace art {

eng::Color TerrainColor(const eng::TerrainFace& face, const eng::TerrainStyle& style);

}  // namespace art
