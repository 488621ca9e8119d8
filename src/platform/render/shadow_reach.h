#pragma once
// Where this frame's shadow casters can darken anything: a coarse grid over
// the shadow map holding, per cell, the nearest light depth any caster's
// bounding box reaches there. A box with no caster above it in the cells
// it covers (widened by the soft lookup's reach) is lit all over, so it is
// drawn without the shadow lookup for the same picture: under the software
// rasteriser that lookup is half the frame, and most of the ground lies
// where nothing stands.

#include <array>

#include "platform/core/math.h"

namespace eng {

class ShadowReach {
public:
  static constexpr int kCells = 64;  // per side

  // Empties the grid for the light's projection into a map of `mapSize`
  // texels, whose lookups move `normalOffset` along the surface normal.
  void Reset(const Mat4& lightViewProjection, int mapSize, float normalOffset);
  // A caster by the box `lo`..`hi` of its own space, placed by `model`.
  void AddCaster(const Vec3& lo, const Vec3& hi, const Mat4& model);
  // Whether any point of the world box [lo, hi] can read a caster's depth.
  bool MayDarken(const Vec3& lo, const Vec3& hi) const;

private:
  // A 0..1 light-space rectangle to cells, clamped; false when off the map.
  bool Cells(float x0, float y0, float x1, float y1, int& cx0, int& cy0, int& cx1, int& cy1) const;
  // The box's corners in 0..1 light space, bounded.
  void Project(const Vec3& lo, const Vec3& hi, const Mat4& model, Vec3& pmin, Vec3& pmax) const;

  Mat4 lightViewProjection_{1.0f};
  float margin_ = 0.0f;       // the lookup's footprint beyond its point, in 0..1 units
  float normalOffset_ = 0.0f;
  bool any_ = false;
  std::array<float, kCells * kCells> nearest_{};
};

}  // namespace eng
