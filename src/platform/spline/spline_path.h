#pragma once
// The track curve as plain data: control points, one centripetal Catmull-Rom
// segment between each pair of neighbours, and a cumulative arc-length table
// so that the curve can be read by distance from its start.
//
// Layout. Segment i runs from point i to point i + 1 and is shaped by points
// i - 1 .. i + 2; beyond the ends the missing neighbour is the next point
// reflected through the end point, so with two points the curve is the
// straight segment. Each segment keeps its length sampled at kSubSamples
// even steps of u, and start_[i] is the distance at which segment i begins
// (start_.back() is the whole length).
//
// Cost. An edit of point k only changes segments k - 2 and later, so the
// tables are marked stale from there and rebuilt on the next read: appending
// (the track grows one point per rail) rebuilds two segments, deleting the
// last point one, whatever the length of the track. Reading by distance is a
// binary search over start_, or amortised O(1) with a SplineCursor for a
// reader that moves forward.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/spline/catmull_rom.h"

namespace eng {

// A reader's remembered segment, so that a follower moving forward finds its
// segment again without a search. Any value is safe: it is only a hint.
struct SplineCursor {
  int segment = 0;
};

// A point on the curve and the unit direction of travel there.
struct SplineSample {
  Vec3 position{0.0f};
  Vec3 tangent{0.0f};  // zero when the curve has no direction (fewer than 2 points)
};

class SplinePath {
public:
  static constexpr int kSubSamples = 16;

  // Control points
  int PointCount() const { return static_cast<int>(points_.size()); }
  const Vec3& GetPoint(int index) const;  // throws std::out_of_range
  const std::vector<Vec3>& Points() const { return points_; }
  void SetPoints(std::vector<Vec3> points);
  void AppendPoint(const Vec3& point);
  void DeletePoint(int index);  // throws std::out_of_range
  // Deletes every point from index on (nothing when index >= PointCount()).
  void DeletePointsFrom(int index);
  // Goes up by one with every edit, so readers can tell that the curve changed.
  std::uint64_t Revision() const { return revision_; }

  // Reading by arc length; distances outside [0, Length()] are clamped.
  int SegmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
  float Length() const;
  Vec3 PositionAtDistance(float distance, SplineCursor* cursor = nullptr) const;
  Vec3 TangentAtDistance(float distance, SplineCursor* cursor = nullptr) const;
  SplineSample SampleAtDistance(float distance, SplineCursor* cursor = nullptr) const;
  // The distance from the start at which control point `index` lies.
  float DistanceAtPoint(int index) const;  // throws std::out_of_range

private:
  struct Segment {
    CubicSegment curve;
    float length = 0.0f;
    // Arc length from the segment's start to u = (j + 1) / kSubSamples.
    std::array<float, kSubSamples> cumulative{};
  };

  // The point at index i, with the reflected neighbours beyond either end.
  Vec3 PointOrReflection(int i) const;
  // Marks segments from `segment` on as stale and fits the tables to the point count.
  void Invalidate(int segment);
  // Rebuilds the stale segments; reads are const, the tables are a cache.
  void EnsureBuilt() const;
  void BuildSegment(int i) const;
  int FindSegment(double distance, SplineCursor* cursor) const;
  // Segment and u at a distance (the curve has at least one segment).
  void Locate(float distance, SplineCursor* cursor, int& segment, float& u) const;

  std::vector<Vec3> points_;
  mutable std::vector<Segment> segments_;
  mutable std::vector<double> start_{0.0};  // SegmentCount() + 1 entries once built
  mutable int builtSegments_ = 0;           // segments_[0, builtSegments_) and their starts are valid
  std::uint64_t revision_ = 0;
};

}  // namespace eng
