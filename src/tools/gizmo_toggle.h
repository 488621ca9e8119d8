#pragma once
// Developer key: G switches the scene's gizmos on and off. `gizmosOn` is
// how they start.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class GizmoToggle : public eng::Component {
public:
  bool gizmosOn = false;

  static void Reflect(eng::TypeBuilder<GizmoToggle>& t);

  void Start() override;
  void Update() override;
};
