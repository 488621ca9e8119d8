/*
 * Binds the private fields of the spline components to their authored names and adds both types to
 * the component registry, looking each up first so that a repeated call adds nothing.
 */
#include "platform/spline/register_spline.h"

#include "platform/core/registry.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/track_spline.h"

namespace eng {

void SplineFollower::Reflect(TypeBuilder<SplineFollower>& t) {
  t.Field("spline", &SplineFollower::spline_)
      .Field("position", &SplineFollower::position_)
      .Field("speed", &SplineFollower::speed_)
      .Field("playing", &SplineFollower::playing_);
}

void TrackSpline::Reflect(TypeBuilder<TrackSpline>& t) {
  // Only the authored list is bound; later edits change path_ and do not come back here.
  t.Field("points", &TrackSpline::points_);
}

void RegisterSplineComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  if (!registry.Find(typeid(TrackSpline))) registry.Add<TrackSpline>("TrackSpline");
  if (!registry.Find(typeid(SplineFollower))) registry.Add<SplineFollower>("SplineFollower");
}

}  // namespace eng
