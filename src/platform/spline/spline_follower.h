#pragma once
// Runs its object along a TrackSpline (a train's locomotive and carriages).
//
// The position is a distance from the spline's start in world units, so a
// follower does not shift when the track grows behind or ahead of it. While
// playing it advances by |speed| x frame time each Update (only the magnitude
// of the speed counts: it always runs toward the end); at the end it waits,
// and runs on once the spline has grown. Every Update, playing or not, it
// puts its object on the curve at its distance, facing along the curve with
// world up. A follower without a spline, or on one with fewer than two
// points, leaves its object where it is.
//
// Update rather than LateUpdate: whoever sets the speed in its own Update is
// at most one frame ahead, and whatever places itself in LateUpdate (a
// camera) already sees the followers moved.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect_fwd.h"
#include "platform/spline/spline_path.h"
#include "platform/spline/track_spline.h"

namespace eng {

class SplineFollower : public Component {
public:
  // Authored: "spline" (reference), "position" (distance), "speed", "playing".
  static void Reflect(TypeBuilder<SplineFollower>& t);

  void Start() override { Place(); }
  void Update() override;

  TrackSpline* Spline() const { return spline_.Get(); }
  // Places the object on the new spline at once.
  void SetSpline(TrackSpline* spline);

  float Position() const { return position_; }
  // Places the object at once. Kept as given; reading the curve clamps it to
  // [0, Length()], and so does the next advance.
  void SetPosition(float distance);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  bool Playing() const { return playing_; }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }

  // Puts the object on the curve at the current position now.
  void Place();

private:
  bool OnUsableSpline() const { return spline_ && spline_->PointCount() >= 2; }

  Ref<TrackSpline> spline_;
  float position_ = 0.0f;
  float speed_ = 1.0f;
  bool playing_ = false;
  SplineCursor cursor_;  // last segment read, so forward motion needs no search
};

}  // namespace eng
