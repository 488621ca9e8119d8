/*
 * Fans one call out to the registration function of each engine subsystem, behind a function-local
 * flag that turns repeat calls into no-ops.
 */
#include "platform/register_platform.h"

#include "platform/camera/register_camera.h"
#include "platform/fx/register_fx.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/spline/register_spline.h"
#include "platform/ui/register_ui.h"

namespace eng {

void RegisterPlatformComponents() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a nested call returns at once.
  done = true;
  // One call per engine subsystem, each registering its component types.
  RegisterCameraComponents();
  RegisterFxComponents();
  RegisterUiComponents();
  RegisterSplineComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
}

}  // namespace eng
