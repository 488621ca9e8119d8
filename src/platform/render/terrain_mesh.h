#pragma once
// The ground drawn from the same data as the terrain collider (see
// platform/physics/terrain_data.h), triangle for triangle, so what is seen
// is what is walked on. Flat shaded, every face turned up, each face
// coloured by the terrain colouring in use from its mean height, slope and
// a repeatable jitter.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace eng {

struct HeightGrid;
struct TerrainMesh;

// Height and slope bands a colouring reads: below deepHeight a pit; faces
// whose normal's y is below steepNormalY are steep; below sandHeight shore;
// above hillHeight high ground.
struct TerrainStyle {
  float sandHeight = 0.15f;
  float hillHeight = 2.5f;
  float steepNormalY = 0.72f;
  float deepHeight = -2.0f;
};

// A face's colour from its mean height (local y), its normal's y (turned
// up, so 0..1) and a jitter in 0..1 that varies by face and by patch.
using TerrainColoring = Color (*)(float meanHeight, float normalY, float jitter, const TerrainStyle& style);
// The game sets its look at start-up; until then faces are plain grey
// shaded by slope.
void SetTerrainColoring(TerrainColoring coloring);

// Throw std::invalid_argument naming the problem when the data is unusable.
MeshData BuildTerrain(const HeightGrid& grid, const TerrainStyle& style = {});
MeshData BuildTerrain(const TerrainMesh& mesh, const TerrainStyle& style = {});
// From a triangle soup (three positions per triangle).
MeshData BuildTerrainFromTriangles(const std::vector<Vec3>& positions, const TerrainStyle& style = {});

}  // namespace eng
