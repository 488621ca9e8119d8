#include "platform/camera/register_camera.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/data/registry.h"

namespace eng {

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
