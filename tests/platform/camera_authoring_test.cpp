// A camera rig written as scene data: the brain, the lens and a virtual
// camera with its targets load through the registry.

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/register_camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/data/scene_loader.h"
#include "scene_text.h"

using namespace eng;

// The rig is parsed from JSON, and one frame then lets the brain carry the virtual camera's
// placement and lens over to the real camera. A second document with an unknown enum name must be
// refused with an error that quotes the name.
TEST(CameraAuthoring, RigLoadsFromSceneData) {
  RegisterCameraComponents();
  RegisterCameraComponents();  // twice is harmless
  Scene scene;
  const std::string doc = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 50, "clearColor": [0, 0, 0, 1]},
      {"type": "CameraBrain", "defaultBlendTime": 2.5, "blendStyle": "Linear"}]},
    {"name": "Player", "position": [0, 0, 4]},
    {"name": "Follow Cam", "components": [
      {"type": "VirtualCamera", "priority": 11, "follow": {"ref": "Player"}, "lookAt": {"ref": "Player"},
       "followOffset": [0, 3, -6], "followFrame": "TargetYaw", "fieldOfView": 45}]}]})";
  LoadSceneText(scene, doc, "rig.json");

  Camera* camera = Camera::Main(scene);
  ASSERT_NE(camera, nullptr);
  const auto* brain = camera->GetGameObject().GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_FLOAT_EQ(brain->defaultBlendTime, 2.5f);
  EXPECT_EQ(brain->blendStyle, BlendStyle::kLinear);
  const auto* vcam = scene.Find("Follow Cam")->GetComponent<VirtualCamera>();
  EXPECT_EQ(vcam->Priority(), 11);
  EXPECT_EQ(vcam->followFrame, FollowFrame::kTargetYaw);

  scene.Frame(0.02f);
  // Player has no rotation, so its yaw frame leaves the offset unturned: (0, 0, 4) + (0, 3, -6) =
  // (0, 3, -2). The first placement is a cut, so the 2.5 s blend time does not delay it.
  EXPECT_EQ(camera->GetTransform().Position(), Vec3(0, 3, -2));
  // The virtual camera's 45 replaces the 50 authored on the Camera itself.
  EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);

  const std::string bad = R"({"objects": [{"name": "v", "components": [
    {"type": "VirtualCamera", "followFrame": "Sideways"}]}]})";
  // Caught by hand because the message is checked as well as the exception type.
  try {
    LoadSceneText(scene, bad, "bad.json");
    FAIL() << "an unknown follow frame was accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Sideways"), std::string::npos) << e.what();
  }
}
