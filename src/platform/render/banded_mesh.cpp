/*
 * Cuts a mesh's index list into bands with a box each, then turns them into few draws by culling
 * and merging. Build and BuildTiles differ in the triangle order and the start positions they hand
 * to BoxBands, which uploads the mesh and replaces the bands. Draw rates each band undrawn, plain
 * or shadowed and submits a stretch of equal neighbours as one range. That needs the bands to lie
 * back to back in the index buffer, in the order of bands_.
 */
#include "platform/render/banded_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/renderer.h"
#include "platform/render/shadow_reach.h"

namespace eng {

bool ShadowZone::Touches(const Vec3& lo, const Vec3& hi) const {
  // The box point nearest the focus. For a box over x 3..5 and z 4..6 and a focus at the origin, d
  // is (3, 4) and its square 25, so a reach of 5 still misses: the test is strict.
  const Vec3 closest = glm::clamp(focus, lo, hi);
  const Vec2 d(closest.x - focus.x, closest.z - focus.z);
  // The casters' reach is exact; the circle is the rough guess without it.
  if (casters) return casters->MayDarken(lo, hi);
  return glm::dot(d, d) < reach * reach;
}

void BandedMesh::BoxBands(const MeshData& data, const std::vector<std::size_t>& starts) {
  mesh_.Upload(data);
  bands_.clear();
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t first = starts[k], last = k + 1 < starts.size() ? starts[k + 1] : data.indices.size();
    // An empty run has no first vertex to seed the box with, and a start at the very end would
    // read past the indices.
    if (first >= last) continue;
    Band b{data.vertices[data.indices[first]].position, data.vertices[data.indices[first]].position, first,
           last - first};
    for (std::size_t i = first; i < last; ++i) {
      b.min = glm::min(b.min, data.vertices[data.indices[i]].position);
      b.max = glm::max(b.max, data.vertices[data.indices[i]].position);
    }
    bands_.push_back(b);
  }
}

void BandedMesh::Build(const MeshData& data, std::size_t bandTriangles) {
  // At least one triangle, or the loop below would never advance. Ten triangles in bands of 4 give
  // starts 0, 12 and 24, the last band holding 6 indices.
  const std::size_t bandIndices = std::max<std::size_t>(bandTriangles, 1) * 3;
  std::vector<std::size_t> starts;
  for (std::size_t first = 0; first < data.indices.size(); first += bandIndices) starts.push_back(first);
  BoxBands(data, starts);
}

void BandedMesh::BuildTiles(const MeshData& data, float tile) {
  tile = std::max(tile, 1e-3f);
  const std::size_t triangles = data.indices.size() / 3;
  struct Keyed {
    std::int64_t row, column;
    std::size_t triangle;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(triangles);
  for (std::size_t t = 0; t < triangles; ++t) {
    Vec3 c(0.0f);
    for (int k = 0; k < 3; ++k) c += data.vertices[data.indices[t * 3 + k]].position;
    c /= 3.0f;
    // Floor, because a bare cast rounds toward zero: with tile 10, centres at -5 and 5 would share
    // tile 0 instead of falling in -1 and 0.
    keyed.push_back({static_cast<std::int64_t>(std::floor(c.z / tile)), static_cast<std::int64_t>(std::floor(c.x / tile)), t});
  }
  // Stable: within a tile the builder's order stays, and with it which face
  // wins where two meet at the same depth.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  MeshData sorted;
  sorted.vertices = data.vertices;
  sorted.indices.reserve(data.indices.size());
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < keyed.size(); ++k) {
    if (k == 0 || keyed[k].row != keyed[k - 1].row || keyed[k].column != keyed[k - 1].column)
      starts.push_back(sorted.indices.size());
    for (int v = 0; v < 3; ++v) sorted.indices.push_back(data.indices[keyed[k].triangle * 3 + v]);
  }
  BoxBands(sorted, starts);
}

void BandedMesh::Clear() {
  mesh_ = GpuMesh();
  bands_.clear();
}

int BandedMesh::Draw(Renderer& renderer, const Frustum& view, const Material& material, const Mat4& model,
                     const ShadowZone& shadows, bool ground) const {
  int draws = 0;
  std::size_t runStart = 0;
  int runKind = 0;  // 0 not drawn, 1 plain, 2 receiving shadows
  // Goes one step past the last band, where kind stays 0, so that a run still open gets submitted.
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
      const std::size_t first = bands_[runStart].first;
      Material m = material;
      m.receiveShadow = runKind == 2;
      // Bands 2 to 4 of 12 indices each, closed at b = 5, give first 24 and count 48 + 12 - 24 =
      // 36.
      const IndexRange range{first, bands_[b - 1].first + bands_[b - 1].count - first};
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
