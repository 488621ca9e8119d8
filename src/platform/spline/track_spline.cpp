#include "platform/spline/track_spline.h"

#include "platform/core/transform.h"

namespace eng {

void TrackSpline::Awake() {
  // Code may have laid points before the object was first activated; those win.
  if (path_.Revision() == 0) path_.SetPoints(points_);
}

SplineSample TrackSpline::SampleAtDistance(float distance, SplineCursor* cursor) const {
  SplineSample s = path_.SampleAtDistance(distance, cursor);
  const Transform& t = GetTransform();
  s.position = t.TransformPoint(s.position);
  // Directions go through the whole matrix, so a scaled spline still gives the
  // curve's true direction; renormalised after.
  const Vec3 tangent = Vec3(t.LocalToWorldMatrix() * Vec4(s.tangent, 0.0f));
  s.tangent = glm::dot(tangent, tangent) > 1e-12f ? glm::normalize(tangent) : Vec3(0.0f);
  return s;
}

}  // namespace eng
