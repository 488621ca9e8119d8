#pragma once
// Registers the track spline and its followers with the component registry
// ("TrackSpline", "SplineFollower"). Safe to call more than once.

namespace eng {

void RegisterSplineComponents();

}  // namespace eng
