// Transform tweens frame by frame: moves, axis moves, the short-way rotation
// and paths in world and local space.

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

using namespace eng;

namespace {

// Steps a scene frame by frame while tweens run and compares the transform with positions worked
// out by hand from elapsed time and ease. Every test gets its own fixture, and with it a new scene
// and mover, so nothing carries over between tests. A test places its objects, creates the tweens,
// then runs frames; time passes only through those frames. Values along the way are compared with
// a tolerance, while several end values are compared exactly.
constexpr float kTweenFrame = 1.0f / 60.0f;

class TransformTween : public ::testing::Test {
protected:
  // Counts frames, not seconds: Frames(30) is half a second at the default step, Frames(8, 0.25f)
  // is two seconds.
  void Frames(int n, float dt = kTweenFrame) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  static void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }

  Scene scene;
  // The initialiser calls into scene, so scene has to stay declared above this member.
  Transform& t = scene.CreateGameObject("mover").GetTransform();
};

// Rises by one unit every frame, before the tweens run.
class Riser : public Component {
public:
  void Update() override {
    Transform& t = GetTransform();
    // Adds to the position read back this frame, so anything else that writes y shows up as lost
    // height.
    t.SetPosition(t.Position() + Vec3(0.0f, 1.0f, 0.0f));
  }
};

}  // namespace

TEST_F(TransformTween, MoveFollowsOutQuadAndLandsExactlyInTheFrameOneSecondAccumulates) {
  t.SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  int completedFrame = -1;
  TweenRef move = tween::Move(t, Vec3(1.0f, 2.0f, 13.0f), 1.0f).OnComplete([&] {
    completedFrame = scene.GetTime().FrameCount();
  });
  for (int frame = 1; frame < 60; ++frame) {
    scene.Frame(kTweenFrame);
    // Nothing sets an ease, so this pins the default. At frame 30 the eased value is 0.75 and z is
    // 3 + 7.5 = 10.5.
    ASSERT_NEAR(t.Position().z, 3.0f + 10.0f * EaseValue(Ease::OutQuad, frame / 60.0f), 1e-4f) << frame;
  }
  EXPECT_TRUE(move.IsActive());
  EXPECT_EQ(completedFrame, -1);
  scene.Frame(kTweenFrame);
  // Sixty float steps of 1/60 need not add up to exactly one, yet completion has to come in frame
  // 60 and not a frame later.
  EXPECT_EQ(completedFrame, 60);
  EXPECT_EQ(t.Position(), Vec3(1.0f, 2.0f, 13.0f));  // snapped, not approximately
  EXPECT_TRUE(move.IsComplete());
  EXPECT_FALSE(move.IsActive());
  Frames(5);
  EXPECT_EQ(t.Position(), Vec3(1.0f, 2.0f, 13.0f));
}

TEST_F(TransformTween, AxisMoveLeavesTheOtherAxesToAnotherMover) {
  t.GetGameObject().AddComponent<Riser>();
  t.SetPosition(Vec3(0.0f, 0.0f, 7.0f));
  tween::MoveX(t, 5.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  // Half of 5 on x, thirty steps of Riser on y. A tween that wrote back the whole start position
  // would hold y near 0.
  ExpectNear(t.Position(), Vec3(2.5f, 30.0f, 7.0f));
  Frames(30);
  ExpectNear(t.Position(), Vec3(5.0f, 60.0f, 7.0f));
}

TEST_F(TransformTween, FastRotationTurnsTheShortWay) {
  t.SetEulerAngles(Vec3(0.0f, 350.0f, 0.0f));
  tween::Rotate(t, Vec3(0.0f, 10.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
  Frames(15);
  // From 350 to 10 is 20 degrees through the wrap, so a quarter of the time gives 355. The long
  // way would be at 265.
  EXPECT_NEAR(math::Angle(t.Rotation(), math::Euler(0.0f, 355.0f, 0.0f)), 0.0f, 0.05f);
  Frames(15);
  // Halfway the forward axis points along +z (yaw 0), not -z (yaw 180).
  ExpectNear(t.Forward(), Vec3(0.0f, 0.0f, 1.0f));
  Frames(30);
  EXPECT_NEAR(math::Angle(t.Rotation(), math::Euler(0.0f, 10.0f, 0.0f)), 0.0f, 0.01f);
}

TEST_F(TransformTween, PathRunsAtConstantSpeedOverStraightSegmentsFromWhereTheTargetStarts) {
  // Segments of lengths 1, 3 and 4 after the start: 8 units, one per second.
  const std::vector<Vec3> points{{1, 0, 0}, {1, 3, 0}, {1, 3, -4}};
  t.SetPosition(Vec3(5.0f));
  tween::Path(t, points, 8.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25f);
  t.SetPosition(Vec3(0.0f));  // where it is when the delay is over counts, not at creation
  const struct {
    float time;
    Vec3 expected;
  } checkpoints[] = {{1.5f, {1, 0, 0}}, {2.5f, {1, 1, 0}}, {4.5f, {1, 3, 0}}, {6.5f, {1, 3, -2}}};
  float now = 0.25f;
  for (const auto& c : checkpoints) {
    // Checkpoint times include the half-second delay: at 6.5 s the target has travelled 6 units, 1
    // + 3 + 2, which gives z = -2. Adding 0.5 rounds the frame count, so a quotient just under a
    // whole number does not lose a frame.
    Frames(static_cast<int>((c.time - now) / 0.25f + 0.5f), 0.25f);
    now = c.time;
    ExpectNear(t.Position(), c.expected);
  }
  // Two more seconds reach 8.5 s, the delay plus the full duration.
  Frames(8, 0.25f);
  EXPECT_EQ(t.Position(), Vec3(1.0f, 3.0f, -4.0f));
}

TEST_F(TransformTween, PathEaseBendsTheTravelAlongTheWholeLength) {
  tween::Path(t, {{1, 0, 0}, {1, 3, 0}, {1, 3, -4}}, 8.0f);  // default OutQuad
  Frames(16, 0.25f);                                          // half the time: 0.75 of 8 units
  ExpectNear(t.Position(), Vec3(1.0f, 3.0f, -2.0f));
}

TEST_F(TransformTween, LocalPathUsesTheParentsSpaceWorldPathDoesNot) {
  Transform& parent = scene.CreateGameObject("carriage").GetTransform();
  parent.SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  parent.SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // local +z points along world +x
  Transform& local = scene.CreateGameObject("good", &parent).GetTransform();
  Transform& world = scene.CreateGameObject("sold", &parent).GetTransform();

  tween::LocalPath(local, {{0, 0, 2}}, 1.0f).SetEase(Ease::Linear);
  tween::Path(world, {{0, 0, 2}}, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  ExpectNear(local.Position(), Vec3(11.0f, 0.0f, 0.0f));
  // The world path starts at the parent's place, (10, 0, 0), and is halfway to (0, 0, 2).
  ExpectNear(world.Position(), Vec3(5.0f, 0.0f, 1.0f));
  Frames(30);
  ExpectNear(local.LocalPosition(), Vec3(0.0f, 0.0f, 2.0f));
  ExpectNear(local.Position(), Vec3(12.0f, 0.0f, 0.0f));
  ExpectNear(world.Position(), Vec3(0.0f, 0.0f, 2.0f));
}

TEST_F(TransformTween, LocalMoveScaleAndRotateTogether) {
  Transform& parent = scene.CreateGameObject("carriage").GetTransform();
  parent.SetLocalScale(Vec3(2.0f));
  t.SetParent(&parent);
  t.SetLocalPosition(Vec3(0.0f));
  t.SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  tween::LocalMove(t, Vec3(0.0f, 1.0f, 0.0f), 0.5f);
  tween::LocalScale(t, 0.5f, 0.5f);
  tween::LocalRotate(t, Vec3(0.0f), 0.5f);
  Frames(30);
  EXPECT_EQ(t.LocalPosition(), Vec3(0.0f, 1.0f, 0.0f));
  // The parent's scale of 2 doubles the local height of 1.
  ExpectNear(t.Position(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(t.LocalScale(), Vec3(0.5f));
  EXPECT_NEAR(math::Angle(t.LocalRotation(), math::kIdentity), 0.0f, 0.01f);
}
