// The follow camera and the rolling decorations.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/core/scene.h"
#include "player/camera_follow.h"
#include "player/roll.h"
#include "session/game_manager.h"

using namespace eng;

TEST(CameraFollowTest, WithoutATargetNothingMoves) {
  Scene scene;
  auto& cam = scene.CreateGameObject("cam");
  cam.GetTransform().SetPosition({1, 2, 3});
  cam.AddComponent<CameraFollow>();
  scene.Frame(1.0f / 60);
  EXPECT_EQ(cam.GetTransform().Position(), Vec3(1, 2, 3));
}

TEST(CameraFollowTest, BehindTheTargetAlongItsYawAndEasingInHeight) {
  Scene scene;
  auto& target = scene.CreateGameObject("target");
  target.GetTransform().SetPosition({0, 1, 0});
  target.GetTransform().SetEulerAngles({0, 90, 0});
  auto& cam = scene.CreateGameObject("cam");
  cam.GetTransform().SetEulerAngles({0, 90, 0});  // same yaw as the target
  auto* follow = cam.AddComponent<CameraFollow>();
  follow->target = &target.GetTransform();
  const float dt = 1.0f / 60;
  scene.Frame(dt);
  const Vec3 p = cam.GetTransform().Position();
  EXPECT_NEAR(p.x, -10.0f, 1e-4);  // distance 10 behind, along +x
  EXPECT_NEAR(p.z, 0.0f, 1e-4);
  // Height: from 0 toward 1 + 4 by 4 x dt, about a fifteenth of the gap.
  EXPECT_NEAR(p.y, 5.0f * 4.0f * dt, 1e-4);
  EXPECT_EQ(follow->lootAt.Get(), &target.GetTransform());
  EXPECT_NEAR(cam.GetTransform().EulerAngles().y, 90.0f, 1e-3);  // never turned
}

TEST(CameraFollowTest, TheFollowYawTurnsAtALimitedRate) {
  Scene scene;
  auto& target = scene.CreateGameObject("target");
  target.GetTransform().SetEulerAngles({0, 90, 0});
  auto& cam = scene.CreateGameObject("cam");
  auto* follow = cam.AddComponent<CameraFollow>();
  follow->target = &target.GetTransform();
  scene.Frame(0.1f);  // at most 100 x 0.1 = 10 degrees from the camera's own yaw 0
  const Vec3 p = cam.GetTransform().Position();
  const float yaw = std::atan2(-p.x, -p.z) * kRad2Deg;
  EXPECT_NEAR(yaw, 10.0f, 1e-3);
}

TEST(RollTest, TurnsOnGameTimeAndStopsForGoodAtFinish) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  app::GameHost host(options);
  Scene& scene = host.GetScene();
  auto& wheel = scene.CreateGameObject("wheel");
  auto* roll = wheel.AddComponent<Roll>();
  for (int i = 0; i < 50; ++i) scene.Frame(0.02f);  // one second, one fixed step a frame
  // About the local left axis: +100 degrees about -x.
  const Quat expected = math::AngleAxis(100.0f, Vec3(-1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(wheel.GetTransform().Rotation(), expected)), 1.0f, 1e-4);
  GameManager::Instance()->gameState = GameStateEnum::Finish;
  scene.Frame(0.02f);
  EXPECT_TRUE(roll->stop);
  GameManager::Instance()->gameState = GameStateEnum::Ready;
  const Quat before = wheel.GetTransform().Rotation();
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  EXPECT_EQ(wheel.GetTransform().Rotation(), before);
}
