#pragma once
// Keeps its object behind and above a target: at `distance` along a yaw
// turned toward the target's yaw at a limited rate, at a height easing
// toward the target's height plus `height`. It never turns its object.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class CameraFollow : public eng::Component {
public:
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::Transform> lootAt;  // defaults to the target; nothing else reads it
  float distance = 10;
  float height = 4;
  float heightDamping = 4;
  float rotationDamping = 100;  // degrees per second

  static void Reflect(eng::TypeBuilder<CameraFollow>& t);

  void LateUpdate() override;
};
