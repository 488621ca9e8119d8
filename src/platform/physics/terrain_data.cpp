/*
 * Checks terrain data and turns a height grid into triangles. Both checks return the first problem
 * as text, or an empty string, which the codec hands on as a load failure.
 */
#include "platform/physics/terrain_data.h"

#include <string>

namespace eng {

std::string HeightGrid::Problem() const {
  // A grid with no counts and no samples means no terrain, which is valid.
  if (Empty()) return "";
  if (columns < 2 || rows < 2)
    return "a height grid needs at least 2 columns and 2 rows, got " + std::to_string(columns) + " × " +
           std::to_string(rows);
  // Negated so that NaN, which fails every comparison, is refused too.
  if (!(cellSize > 0.0f)) return "cellSize must be greater than 0";
  const size_t expected = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  if (heights.size() != expected)
    return "heights has " + std::to_string(heights.size()) + " values, expected columns × rows = " +
           std::to_string(expected);
  return "";
}

void HeightGrid::AppendTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const {
  if (Empty()) return;
  // Vertices already in the list keep their indices; the new ones start at this offset.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) vertices.push_back(Vertex(c, r));
  // With 3 columns and base 100, at(1, 2) is 100 + 2 × 3 + 1 = 107.
  const auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * columns + c); };
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      // (0,0) → (0,1) → (1,1) and (0,0) → (1,1) → (1,0): up-facing by the cross product.
      indices.insert(indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r + 1)});
      indices.insert(indices.end(), {at(c, r), at(c + 1, r + 1), at(c + 1, r)});
    }
}

std::string TerrainMesh::Problem() const {
  if (indices.size() % 3 != 0)
    return "indices has " + std::to_string(indices.size()) + " entries, not a multiple of 3";
  // Indices are signed, so negatives are caught before the cast would turn them into huge values.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
      return "indices[" + std::to_string(i) + "] = " + std::to_string(indices[i]) + " is outside the " +
             std::to_string(vertices.size()) + " vertices";
  return "";
}

}  // namespace eng
