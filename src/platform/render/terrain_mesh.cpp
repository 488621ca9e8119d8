/*
 * Turns height grids, indexed meshes and triangle soups into a mesh with one colour per face.
 * Grids and meshes are checked, reduced to vertices and indices, then walked twice: once to find
 * the lowest ground beside each vertex, once to emit faces. Soups skip the first walk. The
 * colouring function and the default tones are shared by the whole program, so they must be set
 * before the meshes and styles meant to use them are made.
 */
#include "platform/render/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/physics/terrain_data.h"
#include "platform/render/primitives.h"

namespace eng {
namespace {

Color PlainColoring(const TerrainFace& face, const TerrainStyle& /*style*/) {
  return Color(Vec3(0.55f + 0.3f * face.normalY + 0.05f * face.jitter), 1.0f);
}

TerrainColoring& Coloring() {
  static TerrainColoring coloring = PlainColoring;
  return coloring;
}

// `lowest`: the lowest ground next to any of the face's corners (see
// TerrainFace::drop); +infinity for none.
void AddTerrainTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, float jitter, float lowest, const TerrainStyle& style) {
  Vec3 n = FaceNormal(a, b, c);
  // Swapping two corners reverses the winding, and negating the normal keeps it in step, so the
  // colouring gets no negative normalY.
  if (n.y < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  TerrainFace face;
  face.meanHeight = (a.y + b.y + c.y) / 3.0f;
  face.minHeight = std::min({a.y, b.y, c.y});
  face.normalY = n.y;
  // An infinite `lowest` makes the difference minus infinity, which clamps to 0. With minHeight 0
  // and lowest -3 the drop is 3.
  face.drop = std::max(0.0f, face.minHeight - lowest);
  // Half the variation comes in patches a few units wide, so a meadow
  // reads as patchy grass rather than noise.
  const Vec3 centre = (a + b + c) / 3.0f;
  // floor keeps the cells equal in size across zero: x = -1 falls in cell -1 and x = 12 in cell 2.
  // A plain cast would merge -5..5 into one double cell.
  const float patch = Hash01(static_cast<int>(std::floor(centre.x / 5.0f)), static_cast<int>(std::floor(centre.z / 5.0f)), 3);
  face.jitter = 0.5f * jitter + 0.5f * patch;
  m.AddTriangle(a, b, c, Coloring()(face, style));
}

MeshData TerrainFromIndexed(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                            const TerrainStyle& style) {
  // Each corner's lowest neighbour, over the faces it is part of.
  constexpr float kNone = std::numeric_limits<float>::infinity();
  std::vector<float> lowestNear(vertices.size(), kNone);
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      // A corner's own height is left out: in a lone face with heights 2, 0 and 5 the corners
      // record 0, 2 and 0.
      float& low = lowestNear[indices[i + k]];
      low = std::min({low, vertices[indices[i + (k + 1) % 3]].y, vertices[indices[i + (k + 2) % 3]].y});
    }
  MeshData m;
  m.vertices.reserve(indices.size());
  m.indices.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const float lowest = std::min({lowestNear[indices[i]], lowestNear[indices[i + 1]], lowestNear[indices[i + 2]]});
    AddTerrainTriangle(m, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                       Hash01(static_cast<int>(i / 3), 7), lowest, style);
  }
  return m;
}
}  // namespace

MeshData BuildTerrain(const HeightGrid& grid, const TerrainStyle& style) {
  const std::string problem = grid.Problem();
  if (!problem.empty()) throw std::invalid_argument("terrain grid: " + problem);
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  grid.AppendTriangles(vertices, indices);
  return TerrainFromIndexed(vertices, indices, style);
}

MeshData BuildTerrain(const TerrainMesh& mesh, const TerrainStyle& style) {
  const std::string problem = mesh.Problem();
  if (!problem.empty()) throw std::invalid_argument("terrain mesh: " + problem);
  const std::vector<std::uint32_t> indices(mesh.indices.begin(), mesh.indices.end());
  return TerrainFromIndexed(mesh.vertices, indices, style);
}

MeshData BuildTerrainFromTriangles(const std::vector<Vec3>& positions, const TerrainStyle& style) {
  if (positions.size() % 3 != 0)
    throw std::invalid_argument("terrain triangles need three positions each, got " +
                                std::to_string(positions.size()));
  MeshData m;
  for (size_t i = 0; i + 2 < positions.size(); i += 3)
    AddTerrainTriangle(m, positions[i], positions[i + 1], positions[i + 2], Hash01(static_cast<int>(i / 3), 7),
                       std::numeric_limits<float>::infinity(), style);
  return m;
}

// Null restores PlainColoring, so the pointer called for each face is never null.
void SetTerrainColoring(TerrainColoring coloring) { Coloring() = coloring ? coloring : PlainColoring; }

namespace {
TerrainColors& DefaultColors() {
  static TerrainColors colors;
  return colors;
}
}  // namespace

const TerrainColors& DefaultTerrainColors() { return DefaultColors(); }
// A TerrainStyle copies the tones when it is made, so existing styles keep the old ones.
void SetDefaultTerrainColors(const TerrainColors& colors) { DefaultColors() = colors; }

}  // namespace eng
