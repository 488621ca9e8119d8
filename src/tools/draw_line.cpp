/*
 * Registers with the scene's gizmo system while enabled, so that system can call back for the
 * sphere.
 */
#include "tools/draw_line.h"

#include "platform/core/scene.h"

void DrawLine::OnEnable() { GetScene().GetSystem<eng::Gizmos>().Add(*this); }

void DrawLine::OnDisable() {
  // Removal is skipped when the scene has no gizmo system.
  if (eng::Gizmos* gizmos = GetScene().FindSystem<eng::Gizmos>()) gizmos->Remove(*this);
}

void DrawLine::OnDrawGizmos(eng::Gizmos& gizmos) { gizmos.DrawSphere(GetTransform().Position(), size); }
