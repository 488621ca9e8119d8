#pragma once
// Keeps the scene's enabled cameras, virtual cameras and brains, and places
// the cameras after every LateUpdate (so that follow scripts running in
// LateUpdate have moved their virtual cameras first): each virtual camera
// follows and aims, then each brain takes the live one.
//
// Lists are in the order the components were enabled; entries are removed
// when a component is disabled.

#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_system.h"

namespace eng {

class Camera;
class CameraBrain;
class VirtualCamera;

class CameraSystem : public SceneSystem {
public:
  explicit CameraSystem(Scene& /*scene*/) {}

  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddVirtualCamera(VirtualCamera& camera);
  void RemoveVirtualCamera(VirtualCamera& camera);
  void AddBrain(CameraBrain& brain);
  void RemoveBrain(CameraBrain& brain);

  // The first enabled camera whose object carries the tag, or null.
  Camera* FirstCameraTagged(std::string_view tag) const;
  // The enabled virtual camera with the highest priority (newest on a tie), or null.
  VirtualCamera* LiveVirtualCamera() const;

  void AfterLateUpdate(Scene& scene) override;

private:
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<VirtualCamera>> virtualCameras_;
  std::vector<Ref<CameraBrain>> brains_;
};

}  // namespace eng
