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

// One base tone per band, for the colouring to shade: a level can give its
// own (a desert's dunes, a snow field). The defaults are the game's, set at
// start-up; until then a neutral grey.
struct TerrainColors {
  Color low{0.5f, 0.5f, 0.5f, 1.0f};       // level ground near the track
  Color lowLight{0.55f, 0.55f, 0.55f, 1.0f};  // its lighter facets
  Color high{0.45f, 0.45f, 0.45f, 1.0f};   // toward the hill band
  Color hill{0.4f, 0.4f, 0.4f, 1.0f};      // above hillHeight
  Color steep{0.5f, 0.5f, 0.5f, 1.0f};     // slopes
  Color shore{0.6f, 0.6f, 0.6f, 1.0f};     // below sandHeight
  Color shoreDark{0.55f, 0.55f, 0.55f, 1.0f};

  bool operator==(const TerrainColors&) const = default;
};

const TerrainColors& DefaultTerrainColors();
void SetDefaultTerrainColors(const TerrainColors& colors);

// Height and slope bands a colouring reads: below deepHeight a pit; faces
// whose normal's y is below steepNormalY are steep; below sandHeight shore;
// above hillHeight high ground.
struct TerrainStyle {
  float sandHeight = 0.15f;
  float hillHeight = 2.5f;
  float steepNormalY = 0.72f;
  float deepHeight = -2.0f;
  TerrainColors colors = DefaultTerrainColors();

  bool operator==(const TerrainStyle&) const = default;
};

// What a colouring knows of a face: its mean and lowest height (local y),
// its normal's y (turned up, so 0..1), a jitter in 0..1 that varies by face
// and by patch, and `drop`: how far the ground falls away just beside it,
// below its lowest corner (the lowest neighbour of any of its corners; 0
// where nothing lies lower, and for triangle soups, which share no corners).
struct TerrainFace {
  float meanHeight = 0.0f;
  float minHeight = 0.0f;
  float normalY = 1.0f;
  float jitter = 0.0f;
  float drop = 0.0f;
};
using TerrainColoring = Color (*)(const TerrainFace& face, const TerrainStyle& style);
// The game sets its look at start-up; until then faces are plain grey
// shaded by slope.
void SetTerrainColoring(TerrainColoring coloring);

// Throw std::invalid_argument naming the problem when the data is unusable.
MeshData BuildTerrain(const HeightGrid& grid, const TerrainStyle& style = {});
MeshData BuildTerrain(const TerrainMesh& mesh, const TerrainStyle& style = {});
// From a triangle soup (three positions per triangle).
MeshData BuildTerrainFromTriangles(const std::vector<Vec3>& positions, const TerrainStyle& style = {});

}  // namespace eng
