#pragma once
// Keeps a world-space label on its anchor, facing the way the camera faces.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class WorldUIFollowObj : public eng::Component {
public:
  eng::Ref<eng::Transform> UI;      // the element to move
  eng::Ref<eng::Transform> UIPos;   // the world anchor it follows
  eng::Ref<eng::Transform> camTrans;

  static void Reflect(eng::TypeBuilder<WorldUIFollowObj>& t);

  void Start() override;
  void FixedUpdate() override { Show(); }
  void Show();
};
