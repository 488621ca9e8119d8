/*
 * Start copies gizmosOn into the gizmo system; Update then flips the system's own flag and leaves
 * gizmosOn alone.
 */
#include "tools/gizmo_toggle.h"

#include "platform/core/scene.h"
#include "platform/render/gizmos.h"

void GizmoToggle::Start() { GetScene().GetSystem<eng::Gizmos>().SetEnabled(gizmosOn); }

void GizmoToggle::Update() {
  if (!GetScene().GetInput().GetKeyDown(eng::Key::G)) return;
  eng::Gizmos& gizmos = GetScene().GetSystem<eng::Gizmos>();
  gizmos.SetEnabled(!gizmos.Enabled());
}
