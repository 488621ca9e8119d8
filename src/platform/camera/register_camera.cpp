/*
 * Binds fields of the three camera components to names and adds the components to the registry.
 * With the Reflect bodies gathered here, the component headers get by with a forward declaration
 * of TypeBuilder.
 */
#include "platform/camera/register_camera.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/registry.h"

namespace eng {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor);
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
  t.Field("defaultBlendTime", &CameraBrain::defaultBlendTime).Field("blendStyle", &CameraBrain::blendStyle);
}

// priority_ is bound as a bare member, so a write through it bypasses SetPriority and takes no new
// stamp; OnEnable gives one.
void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
  t.Field("priority", &VirtualCamera::priority_)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("followFrame", &VirtualCamera::followFrame)
      .Field("followDamping", &VirtualCamera::followDamping)
      .Field("yawDamping", &VirtualCamera::yawDamping)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("aimOffset", &VirtualCamera::aimOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

// The flag makes later calls return before they touch the registry, so each type is added once.
void RegisterCameraComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Add<Camera>("Camera");
  registry.Add<VirtualCamera>("VirtualCamera");
  registry.Add<CameraBrain>("CameraBrain");
}

}  // namespace eng
