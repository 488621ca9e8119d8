#include "platform/render/banded_mesh.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace eng {

bool ShadowZone::Touches(const Vec3& lo, const Vec3& hi) const {
  const Vec3 closest = glm::clamp(focus, lo, hi);
  const Vec2 d(closest.x - focus.x, closest.z - focus.z);
  return glm::dot(d, d) < reach * reach;
}

void BandedMesh::Build(const MeshData& data, std::size_t bandTriangles) {
  bandTriangles = std::max<std::size_t>(bandTriangles, 1);
  mesh_.Upload(data);
  bands_.clear();
  bandIndices_ = bandTriangles * 3;
  for (std::size_t first = 0; first < data.indices.size(); first += bandIndices_) {
    const std::size_t last = std::min(data.indices.size(), first + bandIndices_);
    Band b{data.vertices[data.indices[first]].position, data.vertices[data.indices[first]].position};
    for (std::size_t i = first; i < last; ++i) {
      b.min = glm::min(b.min, data.vertices[data.indices[i]].position);
      b.max = glm::max(b.max, data.vertices[data.indices[i]].position);
    }
    bands_.push_back(b);
  }
}

void BandedMesh::Clear() {
  mesh_ = GpuMesh();
  bands_.clear();
}

int BandedMesh::Draw(Renderer& renderer, const Frustum& view, const Material& material, const Mat4& model,
                     const ShadowZone& shadows, bool ground) const {
  const auto indexCount = static_cast<std::size_t>(mesh_.IndexCount());
  int draws = 0;
  std::size_t runStart = 0;
  int runKind = 0;  // 0 not drawn, 1 plain, 2 receiving shadows
  for (std::size_t b = 0; b <= bands_.size(); ++b) {
    int kind = 0;
    if (b < bands_.size()) {
      // The band's box carried into the world and boxed again.
      Vec3 lo(1e30f), hi(-1e30f);
      for (int k = 0; k < 8; ++k) {
        const Band& band = bands_[b];
        const Vec3 corner((k & 1) ? band.max.x : band.min.x, (k & 2) ? band.max.y : band.min.y,
                          (k & 4) ? band.max.z : band.min.z);
        const Vec3 w(model * Vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      if (material.castShadow || view.BoxVisible(lo, hi)) kind = material.receiveShadow && shadows.Touches(lo, hi) ? 2 : 1;
    }
    if (kind == runKind) continue;
    if (runKind != 0) {
      const std::size_t first = runStart * bandIndices_;
      Material m = material;
      m.receiveShadow = runKind == 2;
      const IndexRange range{first, std::min(indexCount, b * bandIndices_) - first};
      if (ground)
        renderer.DrawBackdrop(mesh_, m, model, range);
      else
        renderer.Draw(mesh_, m, model, range);
      ++draws;
    }
    runStart = b;
    runKind = kind;
  }
  return draws;
}

}  // namespace eng
