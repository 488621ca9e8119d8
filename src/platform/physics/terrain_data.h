#pragma once
// Terrain data shared by the terrain collider and the renderer.
//
// HeightGrid: `columns` × `rows` height samples, `cellSize` apart. Sample
// (c, r) sits at local (c × cellSize, heights[r × columns + c], r × cellSize):
// columns run along +X, rows along +Z, row-major, the first sample at the
// object's origin. In scene data:
//   "grid": {"cellSize": 10, "heights": [[0, 0, 0], [0, 2, 1], [0, 4, 2]]}
// (one inner array per row; "columns" and "rows" may be given and are then
// checked) or flat: {"columns": 3, "rows": 3, "cellSize": 10, "heights": [...9 numbers]}.
//
// TerrainMesh: any triangles, local space. In scene data:
//   "mesh": {"vertices": [[0, 0, 0], [10, 0, 0], [0, 0, 10]], "indices": [0, 2, 1]}

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/field_ops.h"
#include "platform/core/math.h"

namespace eng {

struct HeightGrid {
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  std::vector<float> heights;  // rows × columns, row-major

  bool Empty() const { return columns == 0 && rows == 0 && heights.empty(); }
  // "" when the grid is usable (or empty), else what is wrong with it.
  std::string Problem() const;
  float Height(int column, int row) const { return heights[static_cast<size_t>(row * columns + column)]; }
  Vec3 Vertex(int column, int row) const {
    return Vec3(static_cast<float>(column) * cellSize, Height(column, row), static_cast<float>(row) * cellSize);
  }
  // Appends two triangles per cell. Each triangle (a, b, c) has its ordinary
  // cross product (b − a) × (c − a) pointing up (+Y).
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const;
};

struct TerrainMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle

  bool Empty() const { return vertices.empty() && indices.empty(); }
  std::string Problem() const;
};

template <>
struct FieldCodec<HeightGrid> {
  static void Read(const nlohmann::json& j, HeightGrid& g, LoadContext& ctx);
  static nlohmann::json Write(const HeightGrid& g);
  static void Remap(HeightGrid&, const RemapTable&) {}
};
extern template struct FieldOpsOf<HeightGrid>;  // compiled once, beside the codec

template <>
struct FieldCodec<TerrainMesh> {
  static void Read(const nlohmann::json& j, TerrainMesh& m, LoadContext& ctx);
  static nlohmann::json Write(const TerrainMesh& m);
  static void Remap(TerrainMesh&, const RemapTable&) {}
};
extern template struct FieldOpsOf<TerrainMesh>;  // compiled once, beside the codec

}  // namespace eng
