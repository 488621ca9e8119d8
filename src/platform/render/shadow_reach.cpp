#include "platform/render/shadow_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();
// The soft lookup's four bilinear taps sit 0.75 texels out and each reads a
// texel further: two texels cover both, with room for rounding.
constexpr float kFootprintTexels = 2.0f;
// Depth slack: the map's 16-bit steps and the interpolation's rounding.
constexpr float kDepthSlack = 1e-3f;

}  // namespace

void ShadowReach::Reset(const Mat4& lightViewProjection, int mapSize, float normalOffset) {
  lightViewProjection_ = lightViewProjection;
  margin_ = kFootprintTexels / static_cast<float>(std::max(mapSize, 1));
  normalOffset_ = std::max(normalOffset, 0.0f);
  nearest_.fill(kNothing);
  any_ = false;
}

void ShadowReach::Project(const Vec3& lo, const Vec3& hi, const Mat4& model, Vec3& pmin, Vec3& pmax) const {
  // The light's projection is orthographic: the corners bound the box's image.
  const Mat4 m = lightViewProjection_ * model;
  pmin = Vec3(kNothing);
  pmax = Vec3(-kNothing);
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
    const Vec3 p = Vec3(m * Vec4(corner, 1.0f)) * 0.5f + 0.5f;
    pmin = glm::min(pmin, p);
    pmax = glm::max(pmax, p);
  }
}

bool ShadowReach::Cells(float x0, float y0, float x1, float y1, int& cx0, int& cy0, int& cx1, int& cy1) const {
  if (x1 < 0.0f || y1 < 0.0f || x0 > 1.0f || y0 > 1.0f) return false;
  auto cell = [](float v) { return std::clamp(static_cast<int>(std::floor(v * kCells)), 0, kCells - 1); };
  cx0 = cell(x0);
  cy0 = cell(y0);
  cx1 = cell(x1);
  cy1 = cell(y1);
  return true;
}

void ShadowReach::AddCaster(const Vec3& lo, const Vec3& hi, const Mat4& model) {
  Vec3 pmin, pmax;
  Project(lo, hi, model, pmin, pmax);
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  if (!Cells(pmin.x - margin_, pmin.y - margin_, pmax.x + margin_, pmax.y + margin_, cx0, cy0, cx1, cy1)) return;
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) {
      float& n = nearest_[static_cast<std::size_t>(y * kCells + x)];
      n = std::min(n, pmin.z);
    }
  any_ = true;
}

bool ShadowReach::MayDarken(const Vec3& lo, const Vec3& hi) const {
  if (!any_) return false;
  Vec3 pmin, pmax;
  Project(lo - Vec3(normalOffset_), hi + Vec3(normalOffset_), Mat4(1.0f), pmin, pmax);
  // Wholly past the box's far end or off the map: the lookup answers "lit".
  if (pmin.z >= 1.0f) return false;
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  if (!Cells(pmin.x, pmin.y, pmax.x, pmax.y, cx0, cy0, cx1, cy1)) return false;
  const float deepest = pmax.z + kDepthSlack;
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x)
      if (nearest_[static_cast<std::size_t>(y * kCells + x)] < deepest) return true;
  return false;
}

}  // namespace eng
