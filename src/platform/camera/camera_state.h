#pragma once
// What a virtual camera hands to the brain and what a blend mixes: where the
// lens is, where it looks and how wide it sees.

#include "platform/core/math.h"

namespace eng {

struct CameraState {
  Vec3 position{0.0f};
  Quat rotation = math::kIdentity;
  float fieldOfView = 60.0f;  // vertical, degrees
};

// Position and field of view linearly, rotation spherically; t clamped to [0, 1].
inline CameraState LerpCameraState(const CameraState& a, const CameraState& b, float t) {
  return {math::Lerp(a.position, b.position, t), math::Slerp(a.rotation, b.rotation, t),
          math::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

}  // namespace eng
