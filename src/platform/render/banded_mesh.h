#pragma once
// A still mesh drawn in bands: runs of consecutive triangles, each with its
// own box, so that a frame draws only the bands in view, neighbours merged
// into one draw. Terrain built row by row and scenery sorted by place both
// fall into compact bands, so behind the camera and past the edge of the
// view whole bands drop out.
//
// Bands near the shadow focus are drawn with the shadow lookup (when the
// material receives shadows), the others without it: the software
// rasteriser pays for the lookup on every fragment.

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frustum.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/material.h"

namespace eng {

class Renderer;

// Where shadows fall: around `focus` across the ground, `reach` far.
struct ShadowZone {
  Vec3 focus{0.0f};
  float reach = 0.0f;
  bool Touches(const Vec3& lo, const Vec3& hi) const;
};

class BandedMesh {
public:
  // Uploads the mesh (welded) and boxes every `bandTriangles` triangles.
  void Build(const MeshData& data, std::size_t bandTriangles);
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
  };
  GpuMesh mesh_;
  std::vector<Band> bands_;
  std::size_t bandIndices_ = 0;
};

}  // namespace eng
