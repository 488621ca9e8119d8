#pragma once
// A marker: while gizmos are on, a solid sphere of radius `size` at its
// object's world position, in the gizmo colour (white). Nothing else.
//
//   { "type": "DrawLine", "size": 0.1 }

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/render/gizmos.h"

class DrawLine : public eng::Component, public eng::GizmoDrawer {
public:
  float size = 0.1f;

  static void Reflect(eng::TypeBuilder<DrawLine>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDrawGizmos(eng::Gizmos& gizmos) override;
};
