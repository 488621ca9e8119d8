#include "platform/spline/spline_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

// Three-point Gauss-Legendre on [0, 1]: exact for the polynomial speed of a
// straight segment and within a hair of the true length on a curved one.
constexpr float kGaussNodes[3] = {0.1127016654f, 0.5f, 0.8872983346f};
constexpr float kGaussWeights[3] = {0.2777777778f, 0.4444444444f, 0.2777777778f};

// Arc length of a cubic between u = a and u = b.
float ArcLength(const CubicSegment& c, float a, float b) {
  float sum = 0.0f;
  for (int g = 0; g < 3; ++g) sum += kGaussWeights[g] * glm::length(c.Derivative(a + (b - a) * kGaussNodes[g]));
  return sum * (b - a);
}

void CheckIndex(int index, int count, const char* what) {
  if (index < 0 || index >= count)
    throw std::out_of_range(std::string(what) + ": control point index " + std::to_string(index) +
                            " outside 0.." + std::to_string(count - 1));
}

}  // namespace

const Vec3& SplinePath::GetPoint(int index) const {
  CheckIndex(index, PointCount(), "GetPoint");
  return points_[static_cast<size_t>(index)];
}

void SplinePath::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  Invalidate(0);
}

void SplinePath::AppendPoint(const Vec3& point) {
  points_.push_back(point);
  // The new point k = n - 1 reaches segments k - 2 (its reflected end
  // neighbour becomes real) and k - 1 (new).
  Invalidate(PointCount() - 3);
}

void SplinePath::DeletePoint(int index) {
  CheckIndex(index, PointCount(), "DeletePoint");
  points_.erase(points_.begin() + index);
  Invalidate(index - 2);
}

void SplinePath::DeletePointsFrom(int index) {
  if (index < 0) index = 0;
  if (index >= PointCount()) return;
  points_.resize(static_cast<size_t>(index));
  Invalidate(index - 2);
}

void SplinePath::Invalidate(int segment) {
  ++revision_;
  const int count = SegmentCount();
  builtSegments_ = std::clamp(std::min(builtSegments_, segment), 0, count);
  segments_.resize(static_cast<size_t>(count));
  start_.resize(static_cast<size_t>(count) + 1);
}

Vec3 SplinePath::PointOrReflection(int i) const {
  const int n = PointCount();
  if (i < 0) return 2.0f * points_[0] - points_[1];
  if (i >= n) return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
  return points_[static_cast<size_t>(i)];
}

void SplinePath::BuildSegment(int i) const {
  Segment& s = segments_[static_cast<size_t>(i)];
  s.curve = CentripetalSegment(PointOrReflection(i - 1), PointOrReflection(i), PointOrReflection(i + 1),
                               PointOrReflection(i + 2));
  constexpr float step = 1.0f / kSubSamples;
  float length = 0.0f;
  for (int j = 0; j < kSubSamples; ++j) {
    length += ArcLength(s.curve, j * step, (j + 1) * step);
    s.cumulative[static_cast<size_t>(j)] = length;
  }
  s.length = length;
}

void SplinePath::EnsureBuilt() const {
  const int count = SegmentCount();
  for (int i = builtSegments_; i < count; ++i) {
    BuildSegment(i);
    start_[static_cast<size_t>(i) + 1] = start_[static_cast<size_t>(i)] + segments_[static_cast<size_t>(i)].length;
  }
  builtSegments_ = count;
}

float SplinePath::Length() const {
  EnsureBuilt();
  return static_cast<float>(start_[static_cast<size_t>(SegmentCount())]);
}

float SplinePath::DistanceAtPoint(int index) const {
  CheckIndex(index, PointCount(), "DistanceAtPoint");
  EnsureBuilt();
  return static_cast<float>(start_[static_cast<size_t>(std::min(index, SegmentCount()))]);
}

int SplinePath::FindSegment(double distance, SplineCursor* cursor) const {
  const int count = SegmentCount();
  auto contains = [&](int i) {
    return start_[static_cast<size_t>(i)] <= distance &&
           (distance < start_[static_cast<size_t>(i) + 1] || i == count - 1);
  };
  if (cursor) {
    // A forward-moving reader is nearly always in its last segment or just past it.
    int i = std::clamp(cursor->segment, 0, count - 1);
    for (int tries = 0; tries < 4 && i < count; ++tries, ++i) {
      if (contains(i)) return cursor->segment = i;
      if (distance < start_[static_cast<size_t>(i)]) break;  // moved backwards: search
    }
  }
  // The last segment starting at or before the distance.
  const auto first = start_.begin();
  const auto it = std::upper_bound(first, first + count, distance);
  const int i = std::clamp(static_cast<int>(it - first) - 1, 0, count - 1);
  if (cursor) cursor->segment = i;
  return i;
}

void SplinePath::Locate(float distance, SplineCursor* cursor, int& segment, float& u) const {
  EnsureBuilt();
  const double total = start_[static_cast<size_t>(SegmentCount())];
  const double d = std::clamp(static_cast<double>(distance), 0.0, total);
  segment = FindSegment(d, cursor);
  const Segment& s = segments_[static_cast<size_t>(segment)];
  const float local = static_cast<float>(d - start_[static_cast<size_t>(segment)]);
  if (s.length <= 0.0f) {
    u = 0.0f;
    return;
  }
  // First sub-sample reaching the local distance, then linear within it.
  const auto it = std::lower_bound(s.cumulative.begin(), s.cumulative.end(), local);
  const int j = std::min(static_cast<int>(it - s.cumulative.begin()), kSubSamples - 1);
  const float before = j == 0 ? 0.0f : s.cumulative[static_cast<size_t>(j) - 1];
  const float span = s.cumulative[static_cast<size_t>(j)] - before;
  const float f = span > 0.0f ? std::clamp((local - before) / span, 0.0f, 1.0f) : 0.0f;
  const float u0 = static_cast<float>(j) / kSubSamples;
  u = u0 + f / kSubSamples;
  // The speed along u is not constant within a sub-sample; one Newton step on
  // the arc length from the sub-sample's start brings the error from a few
  // millimetres down to float noise.
  const float speed = glm::length(s.curve.Derivative(u));
  if (speed > 1e-6f) {
    const float reached = before + ArcLength(s.curve, u0, u);
    u = std::clamp(u - (reached - local) / speed, u0, u0 + 1.0f / kSubSamples);
  }
}

SplineSample SplinePath::SampleAtDistance(float distance, SplineCursor* cursor) const {
  SplineSample out;
  if (points_.empty()) return out;
  if (points_.size() == 1) {
    out.position = points_[0];
    return out;
  }
  int segment = 0;
  float u = 0.0f;
  Locate(distance, cursor, segment, u);
  const CubicSegment& c = segments_[static_cast<size_t>(segment)].curve;
  out.position = c.Position(u);
  Vec3 t = c.Derivative(u);
  if (glm::dot(t, t) < 1e-12f) {
    // A segment between coincident points has no direction of its own: take
    // its neighbours' chord.
    t = PointOrReflection(segment + 2) - PointOrReflection(segment - 1);
  }
  if (glm::dot(t, t) >= 1e-12f) out.tangent = glm::normalize(t);
  return out;
}

Vec3 SplinePath::PositionAtDistance(float distance, SplineCursor* cursor) const {
  return SampleAtDistance(distance, cursor).position;
}

Vec3 SplinePath::TangentAtDistance(float distance, SplineCursor* cursor) const {
  return SampleAtDistance(distance, cursor).tangent;
}

}  // namespace eng
