#include "platform/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace eng {

void SplineFollower::Update() {
  if (!OnUsableSpline()) return;
  if (playing_) {
    const float step = std::fabs(speed_) * GetScene().GetTime().DeltaTime();
    position_ = std::clamp(position_ + step, 0.0f, spline_->Length());
  }
  Place();
}

void SplineFollower::SetSpline(TrackSpline* spline) {
  spline_ = spline;
  cursor_ = SplineCursor{};
  Place();
}

void SplineFollower::SetPosition(float distance) {
  position_ = distance;
  Place();
}

void SplineFollower::Place() {
  if (!OnUsableSpline()) return;
  const SplineSample s = spline_->SampleAtDistance(position_, &cursor_);
  Transform& t = GetTransform();
  // A curve without direction at this point (coincident points all round)
  // keeps the object's last heading rather than snapping to the identity.
  if (glm::dot(s.tangent, s.tangent) > 0.0f)
    t.SetPositionAndRotation(s.position, math::LookRotation(s.tangent, Vec3(0, 1, 0)));
  else
    t.SetPosition(s.position);
}

}  // namespace eng
