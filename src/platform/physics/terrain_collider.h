#pragma once
// Static ground made of triangles: a height grid (hills and slopes with a
// few numbers per sample) or, when the grid is empty, a triangle mesh. Both
// are in the object's local space, scaled and turned with the object. The
// renderer builds its mesh from the same data (Grid(), Mesh(), Triangles()).
//
// The shape is built when the collider enters the world; after editing
// `grid` or `mesh` at run time, call Refresh() (or use SetGrid / SetMesh).

#include <cstdint>
#include <vector>

#include "platform/core/reflect_fwd.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain_data.h"

namespace eng {

class TerrainCollider : public Collider {
public:
  HeightGrid grid;
  TerrainMesh mesh;

  static void Reflect(TypeBuilder<TerrainCollider>& t);

  const HeightGrid& Grid() const { return grid; }
  const TerrainMesh& Mesh() const { return mesh; }
  void SetGrid(HeightGrid g);
  void SetMesh(TerrainMesh m);
  void Refresh() { ++version_; }
  // Local-space triangles of whichever source is in use (grid first).
  void Triangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const;

  ShapeKey Key() const override { return {static_cast<float>(version_)}; }
  ColliderShape CreateShape(const Vec3& scale) const override;

private:
  int version_ = 0;
};

}  // namespace eng
