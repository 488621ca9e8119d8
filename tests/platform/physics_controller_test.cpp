// Character controller walking the way the player does: a tiny fall move
// while not grounded, then a forward move, every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/terrain_collider.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The player's per-frame moves: fall by gravity × dt² × dropSpeed when not
// grounded, then run along `heading` at `speed`.
class Walker : public Component {
public:
  Vec3 heading{0, 0, 1};
  float speed = 5.0f;
  float gravity = 0.5f;
  float dropSpeed = 10.0f;
  CharacterController* cc = nullptr;

  void Update() override {
    const float dt = GetScene().GetTime().DeltaTime();
    if (!cc->IsGrounded()) cc->Move(Vec3(0, -gravity * dt, 0) * dt * dropSpeed);
    cc->Move(heading * dt * speed);
  }
};

class Controller : public ::testing::Test {
protected:
  // A character whose feet are at its object's position.
  Walker& Character(const Vec3& at) {
    auto& go = scene_.CreateGameObject("Player");
    go.GetTransform().SetPosition(at);
    auto* cc = go.AddComponent<CharacterController>();
    cc->center = Vec3(0, 1, 0);
    auto* w = go.AddComponent<Walker>();
    w->cc = cc;
    return *w;
  }
  BoxCollider& Box(const char* name, const Vec3& at, const Vec3& size, const Vec3& center = Vec3(0)) {
    auto& go = scene_.CreateGameObject(name);
    go.GetTransform().SetPosition(at);
    auto* box = go.AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    return *box;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(kDt);
  }

  Scene scene_;
};

// Heights along z of a ridge that is constant across x: rows every 10 units.
//   z:  0   10   20   30   40   50   60
//   h:  0    0    5    5    0    0    0
float RidgeHeight(float z) {
  const float h[] = {0, 0, 5, 5, 0, 0, 0};
  const float f = std::clamp(z / 10.0f, 0.0f, 6.0f);
  const int i = std::min(5, static_cast<int>(f));
  return h[i] + (h[i + 1] - h[i]) * (f - static_cast<float>(i));
}

TEST_F(Controller, WalksUpAndDownASlopedTerrainKeepingContact) {
  auto& ground = scene_.CreateGameObject("Ground");
  ground.SetLayer(8);
  HeightGrid grid;
  grid.columns = 3;
  grid.rows = 7;
  grid.cellSize = 10.0f;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) grid.heights.push_back(RidgeHeight(static_cast<float>(r) * 10.0f));
  ground.AddComponent<TerrainCollider>()->SetGrid(grid);

  Walker& w = Character({10, 0.2f, 2});
  Transform& t = w.GetTransform();
  w.speed = 0;
  Frames(120);  // settle onto the ground with the fall moves
  ASSERT_TRUE(w.cc->IsGrounded());
  w.speed = 5;
  float lowest = 1e9f, highest = -1e9f, peak = -1e9f;
  int airborne = 0;
  while (t.Position().z < 55.0f && scene_.GetTime().FrameCount() < 2000) {
    scene_.Frame(kDt);
    const Vec3 p = t.Position();
    const float gap = p.y - RidgeHeight(p.z);
    lowest = std::min(lowest, gap);
    highest = std::max(highest, gap);
    peak = std::max(peak, p.y);
    if (!w.cc->IsGrounded()) ++airborne;
  }
  EXPECT_GE(t.Position().z, 55.0f) << "stuck on the slope";
  EXPECT_NEAR(t.Position().x, 10.0f, 1e-3f);
  EXPECT_GT(peak, 4.8f);
  EXPECT_EQ(airborne, 0);
  // Resting on the skin; on a slope the round bottom sits a little higher.
  EXPECT_GT(lowest, -0.02f);
  EXPECT_LT(highest, 0.35f);
  // Running at 5 units/s on the level again.
  EXPECT_NEAR(glm::length(w.cc->Velocity()), 5.0f, 0.05f);
}

TEST_F(Controller, IsStoppedByAWallAndSlidesAlongItAtAnAngle) {
  Box("Floor", {0, 0, 0}, {100, 1, 100}, {0, -0.5f, 0});
  Box("Wall", {0, 0, 5}, {100, 10, 1}, {0, 5, 0}).GetGameObject().SetLayer(9);

  struct Case {
    const char* name;
    Vec3 heading;
    float alongX;  // expected speed along the wall
  };
  const Case cases[] = {{"head on", {0, 0, 1}, 0.0f},
                        {"at 45 degrees", glm::normalize(Vec3(1, 0, 1)), 5.0f * std::sqrt(0.5f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walker& w = Character({0, 0.1f, 0});
    w.heading = c.heading;
    Frames(120);
    const float x0 = w.GetTransform().Position().x;
    Frames(60);
    const Vec3 p = w.GetTransform().Position();
    // Capsule front kept the skin away from the wall face at z = 4.5.
    EXPECT_NEAR(p.z, 4.5f - 0.5f - 0.08f, 0.02f);
    EXPECT_NEAR(p.x - x0, c.alongX, 0.05f);
    EXPECT_NEAR(w.cc->Velocity().x, c.alongX, 0.05f);
    EXPECT_NEAR(w.cc->Velocity().z, 0.0f, 0.05f);
    EXPECT_TRUE(w.cc->Flags() & kCollidedSides);
    EXPECT_TRUE(w.cc->IsGrounded());
    scene_.DestroyImmediate(w.GetGameObject());
  }
}

TEST_F(Controller, ClimbsAStepBelowItsStepOffsetButNotAHigherOne) {
  Box("Floor", {0, 0, 0}, {100, 1, 100}, {0, -0.5f, 0});
  Box("Low", {-5, 0, 7}, {4, 0.2f, 10}, {0, 0.1f, 0});   // steps start at z = 2
  Box("High", {5, 0, 7}, {4, 0.45f, 10}, {0, 0.225f, 0});
  Walker& low = Character({-5, 0.1f, 0});
  Walker& high = Character({5, 0.1f, 0});
  Frames(120);
  EXPECT_GT(low.GetTransform().Position().z, 5.0f);
  EXPECT_NEAR(low.GetTransform().Position().y, 0.2f + 0.08f, 0.02f);
  // Held at the step's face, less than radius + skin away where the round bottom meets the edge.
  EXPECT_LT(high.GetTransform().Position().z, 2.0f - 0.5f);
  EXPECT_GT(high.GetTransform().Position().z, 2.0f - 0.5f - 0.08f - 0.05f);
  EXPECT_NEAR(high.GetTransform().Position().y, 0.08f, 0.02f);
}

TEST_F(Controller, DoesNotWalkUpASlopeSteeperThanItsLimit) {
  struct Case {
    const char* name;
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{"40 degrees", 40, true}, {"60 degrees", 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    auto& ground = scene.CreateGameObject("Ground");
    HeightGrid grid;  // flat for 10 units, then the ramp, along +z
    grid.columns = 2;
    grid.rows = 3;
    grid.cellSize = 10;
    const float top = 10.0f * std::tan(c.degrees * kDeg2Rad);
    grid.heights = {0, 0, 0, 0, top, top};
    ground.AddComponent<TerrainCollider>()->SetGrid(grid);
    auto& go = scene.CreateGameObject("Player");
    go.GetTransform().SetPosition({5, 0.1f, 5});
    auto* cc = go.AddComponent<CharacterController>();
    cc->center = Vec3(0, 1, 0);
    auto* w = go.AddComponent<Walker>();
    w->cc = cc;
    for (int i = 0; i < 300; ++i) scene.Frame(kDt);
    const Vec3 p = go.GetTransform().Position();
    if (c.climbs) {
      EXPECT_GT(p.z, 15.0f);
    } else {
      EXPECT_LT(p.z, 10.5f);
      EXPECT_LT(p.y, 1.0f);
    }
  }
}

TEST_F(Controller, WalkingOffAnEdgeIsNotGroundedAndFallsWithTheFallMoves) {
  Box("Ledge", {0, 0, 0}, {10, 1, 10}, {0, -0.5f, 0});  // top at y = 0, ends at z = 5
  Walker& w = Character({0, 0.1f, 0});
  Frames(30);
  ASSERT_TRUE(w.cc->IsGrounded());
  // Clear of the ledge (its round bottom rolls off the edge on the way).
  while (w.GetTransform().Position().z < 6.0f) scene_.Frame(kDt);
  EXPECT_FALSE(w.cc->IsGrounded());
  const float top = w.GetTransform().Position().y;
  float last = top;
  for (int i = 0; i < 60; ++i) {
    scene_.Frame(kDt);
    const float y = w.GetTransform().Position().y;
    EXPECT_LT(y, last);
    last = y;
  }
  EXPECT_FALSE(w.cc->IsGrounded());
  // Each frame drops by gravity × dt² × dropSpeed only: a slow fall.
  EXPECT_NEAR(top - last, 60 * 0.5f * kDt * kDt * 10.0f, 1e-4f);
}

TEST_F(Controller, SwitchedOffDoesNotMoveOrBlock) {
  Box("Floor", {0, 0, 0}, {100, 1, 100}, {0, -0.5f, 0});
  Walker& a = Character({0, 0.1f, 0});
  Walker& b = Character({0, 0.1f, 3});  // in a's way
  b.speed = 0;
  b.cc->SetEnabled(false);
  const Vec3 bAt = b.GetTransform().Position();
  b.cc->Move({0, 0, 10});
  EXPECT_EQ(b.GetTransform().Position(), bAt);
  Frames(120);
  EXPECT_GT(a.GetTransform().Position().z, 8.0f) << "a switched-off controller blocked";
  b.cc->SetEnabled(true);
  a.heading = Vec3(0, 0, -1);
  Frames(120);
  EXPECT_GT(a.GetTransform().Position().z, 3.9f) << "a switched-on controller blocks";
}

}  // namespace
