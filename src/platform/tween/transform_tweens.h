#pragma once
// Tweens of a transform, run by the tween system of the transform's scene and
// linked to it: once its object is destroyed the tween ends quietly. Start
// values are read when the tween starts (after its delay).
//
//   tween::Move(t, Vec3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
//   tween::LocalMoveX(t, -122.0f, 0.55f);
//   tween::LocalRotate(t, Vec3(0.0f), 0.3f);          // Euler degrees, the short way
//   tween::Path(t, points, 1.0f);                    // world space, from where t is
//
// Default ease OutQuad, as for every tween.

#include <vector>

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace eng {

class Transform;

namespace tween {

// Position, world or local.
TweenRef Move(Transform& target, const Vec3& end, float duration);
TweenRef LocalMove(Transform& target, const Vec3& end, float duration);

// One axis only: each frame sets that coordinate and keeps the others as
// they are then, so another mover may drive them meanwhile.
TweenRef MoveX(Transform& target, float end, float duration);
TweenRef MoveY(Transform& target, float end, float duration);
TweenRef MoveZ(Transform& target, float end, float duration);
TweenRef LocalMoveX(Transform& target, float end, float duration);
TweenRef LocalMoveY(Transform& target, float end, float duration);
TweenRef LocalMoveZ(Transform& target, float end, float duration);

// Rotation to an orientation, the short way ("fast": never more than 180
// degrees, by spherical interpolation). Euler angles in degrees.
TweenRef Rotate(Transform& target, const Vec3& endEuler, float duration);
TweenRef Rotate(Transform& target, const Quat& end, float duration);
TweenRef LocalRotate(Transform& target, const Vec3& endEuler, float duration);
TweenRef LocalRotate(Transform& target, const Quat& end, float duration);

TweenRef LocalScale(Transform& target, const Vec3& end, float duration);
TweenRef LocalScale(Transform& target, float end, float duration);

// Through the waypoints along straight segments, starting from where the
// target is when the tween starts, at constant speed along the whole length
// (the ease then bends the travel along it). The last waypoint is the end.
// Path takes world points, LocalPath points in the parent's space.
TweenRef Path(Transform& target, std::vector<Vec3> waypoints, float duration);
TweenRef LocalPath(Transform& target, std::vector<Vec3> waypoints, float duration);

}  // namespace tween
}  // namespace eng
