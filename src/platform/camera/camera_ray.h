#pragma once
// A ray from the camera into the scene: an origin on the near plane and a unit
// direction. Kept apart from the physics ray so the two modules stay
// independent; both carry the same two fields.

#include "platform/core/math.h"

namespace eng {

struct CameraRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
