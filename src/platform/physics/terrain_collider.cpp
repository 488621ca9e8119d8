/*
 * Turns the height grid or the triangle mesh into a Bullet triangle shape. The setters only raise
 * the version that Key() returns; the world sees the changed key at its next Sync of this collider
 * and calls CreateShape again.
 */
#include "platform/physics/terrain_collider.h"

#include <stdexcept>

#include "platform/physics/bt_convert.h"
#include "platform/physics/collider_body.h"

namespace eng {

void TerrainCollider::SetGrid(HeightGrid g) {
  grid = std::move(g);
  Refresh();
}

void TerrainCollider::SetMesh(TerrainMesh m) {
  mesh = std::move(m);
  Refresh();
}

void TerrainCollider::Triangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const {
  if (!grid.Empty()) {
    grid.AppendTriangles(vertices, indices);
    return;
  }
  // Mesh indices count from 0, so they shift past vertices the caller already has: with 4 present,
  // index 0 becomes 4.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  for (int i : mesh.indices) indices.push_back(base + static_cast<std::uint32_t>(i));
}

ColliderShape TerrainCollider::CreateShape(const Vec3& scale) const {
  const std::string problem = grid.Empty() ? mesh.Problem() : grid.Problem();
  // Sync calls this before it changes the body, so a throw on a rebuild leaves the old shape in
  // use.
  if (!problem.empty())
    throw std::invalid_argument("TerrainCollider on \"" + GetGameObject().Name() + "\": " + problem);
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  Triangles(vertices, indices);
  ColliderShape out;
  if (indices.empty()) {
    // No ground yet: an empty shape keeps the collider in the world harmlessly.
    out.shape = std::make_unique<btEmptyShape>();
    return out;
  }
  auto triangles = std::make_unique<btTriangleMesh>(/*use32bitIndices=*/true, /*use4componentVertices=*/false);
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    triangles->addTriangle(bt::ToBt(vertices[indices[i]] * scale), bt::ToBt(vertices[indices[i + 1]] * scale),
                           bt::ToBt(vertices[indices[i + 2]] * scale));
  out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), /*useQuantizedAabbCompression=*/true);
  // The shape keeps a raw pointer to the triangles; moving the unique_ptr leaves their address
  // unchanged, and ColliderShape destroys them after the shape.
  out.mesh = std::move(triangles);
  return out;
}

}  // namespace eng
