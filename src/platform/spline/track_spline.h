#pragma once
// The track: a spline component whose curve passes through its control
// points (centripetal Catmull-Rom, see SplinePath). Control points are kept
// in the spline object's own space; positions and tangents read from it are
// in world space.
//
// Distances along the curve are measured in the spline's own space, which is
// world units as long as the spline object is not scaled; it may be moved and
// turned freely.
//
// Changes: every edit bumps Revision(). Followers read the spline every
// frame, so each change shows in their next Update; the curve tables are
// updated lazily and only from the first segment an edit reaches.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/spline/spline_path.h"

namespace eng {

class TrackSpline : public Component {
public:
  // Authored: "points", the control points the track starts with ([x, y, z] each, local space).
  static void Reflect(TypeBuilder<TrackSpline>& t);

  // Builds the curve from the authored points, unless it was edited before.
  void Awake() override;

  // Control points, in the spline object's local space.
  int PointCount() const { return path_.PointCount(); }
  Vec3 GetPoint(int index) const { return path_.GetPoint(index); }  // throws std::out_of_range
  const std::vector<Vec3>& Points() const { return path_.Points(); }
  void AppendPoint(const Vec3& localPoint) { path_.AppendPoint(localPoint); }
  void DeletePoint(int index) { path_.DeletePoint(index); }  // throws std::out_of_range
  // Deletes every point from index on: the same result as deleting point
  // `index` until only `index` points are left, without shifting the rest each time.
  void DeletePointsFrom(int index) { path_.DeletePointsFrom(index); }
  void SetPoints(std::vector<Vec3> localPoints) { path_.SetPoints(std::move(localPoints)); }
  std::uint64_t Revision() const { return path_.Revision(); }

  // Reading by distance from the start, clamped to [0, Length()]; world space.
  float Length() const { return path_.Length(); }
  float DistanceAtPoint(int index) const { return path_.DistanceAtPoint(index); }
  Vec3 PositionAtDistance(float distance) const { return SampleAtDistance(distance).position; }
  Vec3 TangentAtDistance(float distance) const { return SampleAtDistance(distance).tangent; }
  // The cursor, kept by a reader between calls, makes forward reads O(1).
  SplineSample SampleAtDistance(float distance, SplineCursor* cursor = nullptr) const;

  // The curve in local space, for readers that need no transform.
  const SplinePath& Path() const { return path_; }

private:
  std::vector<Vec3> points_;  // as authored; the live points are in path_
  SplinePath path_;
};

}  // namespace eng
