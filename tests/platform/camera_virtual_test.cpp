// Virtual cameras placing themselves: follow offsets in each frame, aiming
// at a target, damping, and the brain carrying the result to the camera.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

constexpr float kVcamDt = 0.0625f;

void ExpectPointNear(const Vec3& a, const Vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Follow : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject& cam = scene.CreateGameObject("Main Camera");
    camera = cam.AddComponent<Camera>();
    cam.AddComponent<CameraBrain>();
    target = &scene.CreateGameObject("target").GetTransform();
    target->SetPositionAndRotation({3, 0, 5}, math::Euler(30, 90, 0));
    vcam = scene.CreateGameObject("vcam").AddComponent<VirtualCamera>();
    vcam->follow = target;
    vcam->followOffset = {0, 2, -4};
  }

  Scene scene;
  Camera* camera = nullptr;
  Transform* target = nullptr;
  VirtualCamera* vcam = nullptr;
};

}  // namespace

TEST_F(Follow, OffsetIsTakenInTheChosenFrame) {
  struct Case {
    FollowFrame frame;
    Vec3 expected;
  } cases[] = {
      {FollowFrame::kWorld, {3, 2, 1}},
      {FollowFrame::kTargetYaw, {-1, 2, 5}},  // behind the target's heading (+X), level
      {FollowFrame::kTarget, Vec3(3, 0, 5) + math::Euler(30, 90, 0) * Vec3(0, 2, -4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.frame));
    vcam->followFrame = c.frame;
    scene.Frame(kVcamDt);
    ExpectPointNear(vcam->GetTransform().Position(), c.expected, 1e-4f);
    ExpectPointNear(camera->GetTransform().Position(), c.expected, 1e-4f);
  }
}

TEST_F(Follow, LookAtAimsAtTheTargetPlusOffset) {
  const Quat before = vcam->GetTransform().Rotation();
  scene.Frame(kVcamDt);
  EXPECT_EQ(vcam->GetTransform().Rotation(), before);  // following alone does not turn

  vcam->lookAt = target;
  vcam->aimOffset = {0, 1, 0};
  target->SetPosition({3, 0, 9});
  scene.Frame(kVcamDt);
  const Vec3 eye = vcam->GetTransform().Position();
  ExpectPointNear(eye, {3, 2, 5}, 1e-4f);
  ExpectPointNear(camera->GetTransform().Forward(), glm::normalize(Vec3(3, 1, 9) - eye), 1e-4f);
  // The aim point projects to the centre of the screen.
  const Vec3 s = camera->WorldToScreenPoint({3, 1, 9});
  EXPECT_NEAR(s.x, scene.ScreenWidth() * 0.5f, 1e-2f);
  EXPECT_NEAR(s.y, scene.ScreenHeight() * 0.5f, 1e-2f);
}

TEST_F(Follow, DampingEasesTowardTheTargetAfterTheFirstPlacement) {
  vcam->followDamping = 0.5f;
  scene.Frame(kVcamDt);
  ExpectPointNear(vcam->GetTransform().Position(), {3, 2, 1}, 1e-4f);  // snapped at first
  target->SetPosition({13, 0, 5});
  scene.Frame(kVcamDt);
  const float step = 10.0f * (1.0f - std::exp(-kVcamDt / 0.5f));
  EXPECT_NEAR(vcam->GetTransform().Position().x, 3.0f + step, 1e-4f);
  for (int i = 0; i < 100; ++i) scene.Frame(kVcamDt);
  EXPECT_NEAR(vcam->GetTransform().Position().x, 13.0f, 1e-3f);
}

// With yaw damping a sharp turn of the target swings the follow point round
// the target on an arc (the same distance, the heading easing across the short
// way round, past 360 included) instead of jumping; without it the offset
// turns at once.
TEST_F(Follow, YawDampingSwingsTheOffsetRoundOnAnArc) {
  const struct {
    float from, to;  // target headings, degrees
    float damping;
    float firstStep;  // heading of the offset one frame after the turn
  } cases[] = {
      {90, 180, 0.0f, 180},
      {90, 180, 0.5f, 90 + 90 * (1 - std::exp(-kVcamDt / 0.5f))},
      {350, 20, 0.5f, 350 + 30 * (1 - std::exp(-kVcamDt / 0.5f))},  // through north, not back round
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << ", damping " << c.damping);
    vcam->followFrame = FollowFrame::kTargetYaw;
    vcam->yawDamping = c.damping;
    vcam->SnapToTarget();
    target->SetRotation(math::Euler(0, c.from, 0));
    scene.Frame(kVcamDt);
    const Vec3 centre(3, 2, 5);
    ExpectPointNear(vcam->GetTransform().Position(), centre + math::Euler(0, c.from, 0) * Vec3(0, 0, -4), 1e-4f);
    target->SetRotation(math::Euler(0, c.to, 0));
    scene.Frame(kVcamDt);
    ExpectPointNear(vcam->GetTransform().Position(), centre + math::Euler(0, c.firstStep, 0) * Vec3(0, 0, -4), 1e-3f);
    for (int i = 0; i < 200; ++i) scene.Frame(kVcamDt);
    ExpectPointNear(vcam->GetTransform().Position(), centre + math::Euler(0, c.to, 0) * Vec3(0, 0, -4), 1e-3f);
  }
}

TEST_F(Follow, WithoutTargetsTheOwnTransformIsTheLens) {
  vcam->follow = nullptr;
  vcam->GetTransform().SetPositionAndRotation({7, 8, 9}, math::Euler(0, 180, 0));
  vcam->fieldOfView = 35.0f;
  scene.Frame(kVcamDt);
  ExpectPointNear(camera->GetTransform().Position(), {7, 8, 9}, 1e-5f);
  ExpectPointNear(camera->GetTransform().Forward(), {0, 0, -1}, 1e-5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
  // A destroyed target leaves the camera where it was.
  vcam->follow = target;
  scene.DestroyImmediate(target->GetGameObject());
  scene.Frame(kVcamDt);
  ExpectPointNear(vcam->GetTransform().Position(), {7, 8, 9}, 1e-5f);
}
