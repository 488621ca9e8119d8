#pragma once
// A still mesh drawn in bands: runs of consecutive triangles, each with its
// own box, so that a frame draws only the bands in view, neighbours merged
// into one draw. Terrain built row by row and scenery sorted by place both
// fall into compact bands, so behind the camera and past the edge of the
// view whole bands drop out.
//
// Bands near the shadow focus that a caster can darken are drawn with the
// shadow lookup (when the material receives shadows), the others without
// it: the software rasteriser pays for the lookup on every fragment. Ground
// is best cut into square tiles for that, so the lit ground away from the
// track goes without.

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frustum.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/material.h"

namespace eng {

class Renderer;
class ShadowReach;

// Where shadows fall: where `casters` can darken when given, else around
// `focus` across the ground, `reach` far.
struct ShadowZone {
  Vec3 focus{0.0f};
  float reach = 0.0f;
  const ShadowReach* casters = nullptr;
  bool Touches(const Vec3& lo, const Vec3& hi) const;
};

class BandedMesh {
public:
  // Uploads the mesh (welded) and boxes every `bandTriangles` triangles.
  void Build(const MeshData& data, std::size_t bandTriangles);
  // Uploads the mesh with its triangles sorted into square tiles of `tile`
  // units across x and z (each triangle by its centre), a band a tile.
  void BuildTiles(const MeshData& data, float tile);
  void Clear();
  bool Empty() const { return mesh_.Empty(); }
  std::size_t BandCount() const { return bands_.size(); }

  // Submits the visible bands placed by `model`; returns the draws made.
  // A material that casts shadows keeps every band: the light sees more
  // than the camera does. `ground`: what the rest of the scene stands on, drawn after it (see
  // Renderer::DrawBackdrop).
  int Draw(Renderer& renderer, const Frustum& view, const Material& material, const Mat4& model,
           const ShadowZone& shadows, bool ground = false) const;

private:
  struct Band {
    Vec3 min{0.0f}, max{0.0f};  // in the mesh's own space
    std::size_t first = 0;      // its indices
    std::size_t count = 0;
  };
  // Uploads the mesh and boxes one band from each start (an index) to the next.
  void BoxBands(const MeshData& data, const std::vector<std::size_t>& starts);
  GpuMesh mesh_;
  std::vector<Band> bands_;
};

}  // namespace eng
