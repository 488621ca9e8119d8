// The camera brain: which virtual camera is live, and how the real camera
// blends from one to the next.

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_system.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

constexpr float kBrainDt = 0.0625f;  // exact in binary, so blend times add up exactly

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// A main camera with a brain and two still virtual cameras: A at the origin
// looking along +Z with a 60-degree lens, B at x = 10 looking along +X with 40.
class Brain : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject& go = scene.CreateGameObject("Main Camera");
    go.SetTag("MainCamera");
    camera = go.AddComponent<Camera>();
    brain = go.AddComponent<CameraBrain>();
    a = AddVirtual("A", {0, 0, 0}, 0.0f, 60.0f, 10);
    b = AddVirtual("B", {10, 0, 0}, 90.0f, 40.0f, 9);
  }
  VirtualCamera* AddVirtual(const char* name, const Vec3& position, float yaw, float fov, int priority) {
    GameObject& go = scene.CreateGameObject(name);
    go.GetTransform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
    auto* v = go.AddComponent<VirtualCamera>();
    v->fieldOfView = fov;
    v->SetPriority(priority);
    return v;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kBrainDt);
  }
  Vec3 Position() const { return camera->GetTransform().Position(); }
  float Yaw() const { return camera->GetTransform().EulerAngles().y; }

  Scene scene;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

}  // namespace

TEST_F(Brain, FirstPlacementIsACutToTheLiveCamera) {
  camera->GetTransform().SetPosition({-50, 3, 7});
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Position(), Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(Brain, RaisingAPriorityBlendsOverTheDefaultBlendTimeWithEaseInOut) {
  Frames(1);
  brain->defaultBlendTime = 2.5f;
  b->SetPriority(11);
  // The frame of the change counts: after 10 frames 0.625 s of 2.5 s have passed.
  Frames(10);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_NEAR(Position().x, 10.0f * Ease(0.25f), 1e-4f);  // 1.5625, not the linear 2.5
  EXPECT_NEAR(camera->fieldOfView, 60.0f - 20.0f * Ease(0.25f), 1e-4f);

  Frames(10);  // half time: half way in position, rotation and lens
  EXPECT_NEAR(Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(Yaw(), 45.0f, 1e-2f);
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-4f);

  Frames(20);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(Position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(Brain, BlendRunsOnGameTimeAndFollowsTheCameraBeingLeft) {
  Frames(1);
  brain->defaultBlendTime = 2.5f;
  b->SetPriority(11);
  Frames(10);
  const float x = Position().x;
  scene.GetTime().SetTimeScale(0.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(Position().x, x);
  scene.GetTime().SetTimeScale(1.0f);

  // The old camera moves on during the blend; the mix keeps track of it.
  a->GetTransform().SetPosition({0, 4, 0});
  Frames(10);
  EXPECT_NEAR(Position().y, 4.0f * (1.0f - Ease(0.5f)), 1e-4f);
}

TEST_F(Brain, ShortBlendIsACut) {
  Frames(1);
  brain->defaultBlendTime = 0.01f;
  b->SetPriority(11);
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(Position().x, 10.0f, 1e-5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(Brain, InterruptedBlendStartsFromTheMixedState) {
  Frames(1);
  brain->defaultBlendTime = 2.5f;
  b->SetPriority(11);
  Frames(20);  // half way: x = 5
  a->SetPriority(12);
  Frames(1);
  EXPECT_TRUE(brain->IsBlending());
  Frames(19);  // half of the new blend, from x = 5 back to 0
  EXPECT_NEAR(Position().x, 2.5f, 1e-3f);
  Frames(20);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(Position().x, 0.0f, 1e-5f);
}

TEST_F(Brain, WithoutALiveCameraTheCameraStaysPut) {
  Frames(1);
  a->SetEnabled(false);
  b->GetGameObject().SetActive(false);
  camera->GetTransform().SetPosition({1, 2, 3});
  Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(Position(), Vec3(1, 2, 3));
}

TEST_F(Brain, TieGoesToTheCameraEnabledOrPrioritisedLast) {
  CameraSystem& system = scene.GetSystem<CameraSystem>();
  b->SetPriority(10);
  EXPECT_EQ(system.LiveVirtualCamera(), b);
  a->SetPriority(10);
  EXPECT_EQ(system.LiveVirtualCamera(), a);
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(system.LiveVirtualCamera(), b);
  b->GetGameObject().SetActive(false);
  EXPECT_EQ(system.LiveVirtualCamera(), a);
  // A lower priority never wins, however recent.
  b->GetGameObject().SetActive(true);
  b->SetPriority(9);
  EXPECT_EQ(system.LiveVirtualCamera(), a);
  scene.DestroyImmediate(a->GetGameObject());
  EXPECT_EQ(system.LiveVirtualCamera(), b);
}
