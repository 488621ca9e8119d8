// The train's speed keeps the gap to the character it had at the start (on
// hills, the gap that looks the same from the camera).

#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/prefs/prefs.h"

class Train : public GameFixture {};

TEST_F(Train, TrainKeepsItsGapOnTheStraightStart) {
  Boot(1);
  StartRun();
  Step(30);  // the first rails are down and the followers run
  // Level 1 runs straight from the origin: without steering the character
  // stays on the track's line for the first ten seconds.
  float worst = 0.0f;
  for (int i = 0; i < 600; ++i) {
    Step();
    ASSERT_EQ(Session().gameState, GameStateEnum::Playing);
    worst = std::max(worst, std::abs(TrainGap()));
  }
  EXPECT_LE(worst, 0.5f + 0.1f);
}

// The character runs at its speed while the train is held at a chosen gap;
// the followers' common speed then follows the correction rule. Stepped
// (gapEase 0): +-20 x min(1, 30 dt) outside the +-0.5 dead band. Eased: the
// character's speed plus 10 per metre of error, never backwards, at most +20.
TEST_F(Train, TrainSpeedCorrectionOutsideTheDeadBand) {
  const struct {
    float ease;
    float fps;
    float gap;    // train distance minus the start gap
    float speed;  // expected follower speed with the character at 5 u/s
  } cases[] = {
      {0, 60, -1.0f, -5.0f},   // too close: 5 - 10, the followers run at 5
      {0, 60, 1.0f, 15.0f},    // fallen behind
      {0, 60, 0.3f, 5.0f},     // inside the band: the character's speed
      {0, 30, -1.0f, -15.0f},  // the full correction
      {0, 20, -1.0f, -15.0f},  // and no more at lower frame rates
      {10, 60, -0.3f, 2.0f},   // too close: it eases back...
      {10, 60, -1.0f, 0.0f},   // ...down to a standstill, never running on at 5
      {10, 60, 0.3f, 8.0f},    // no dead band
      {10, 60, 3.0f, 25.0f},   // at most 20 faster
      {10, 20, -0.3f, 2.0f},   // the same at any frame rate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << c.ease << ", " << c.fps << " fps, gap " << c.gap);
    Boot(1, {}, 1.0f / c.fps);
    Player().gapEase = c.ease;
    StartRun();
    Step(static_cast<int>(c.fps));  // a second on the straight start
    ASSERT_FLOAT_EQ(Player().speed, 5.0f) << "grade 1 speed changed";
    Player().Stop();  // the followers stay where they are put; the character runs on
    eng::SplineFollower& loco = *Player().splineControllers[0];
    const eng::TrackSpline& track = *loco.Spline();
    // Where the character will be after this frame's run step.
    const eng::Vec3 next = Player().GetTransform().Position() +
                           Player().GetTransform().Forward() * (Player().speed / c.fps);
    const float want = Player().dis + c.gap;
    // The locomotive's place on the track at that distance behind it.
    float lo = 0.0f, hi = track.Length();
    for (int i = 0; i < 60; ++i) {
      const float mid = 0.5f * (lo + hi);
      (glm::distance(track.PositionAtDistance(mid), next) > want ? lo : hi) = mid;
    }
    loco.SetPosition(lo);
    Step();
    ASSERT_NEAR(TrainGap(), c.gap, 0.02f);
    ASSERT_NEAR(glm::length(Player().Character()->Velocity()), 5.0f, 0.01f);
    for (const auto& f : Player().splineControllers) EXPECT_NEAR(f->Speed(), c.speed, 0.02f);
    TearDown();
  }
}

namespace {

// Screen heights between the runner's feet and the highest of the
// locomotive's chimney, cab roof and nose, through the live camera; below 0
// the locomotive covers the runner.
float SeenGap(const eng::Scene& scene, const PlayerController& player) {
  const eng::Camera& camera = *eng::Camera::Main(const_cast<eng::Scene&>(scene));
  const eng::Transform& loco = player.train.Deref();
  float top = -1e9f;
  for (const eng::Vec3& p : {eng::Vec3(0, 2.0f, 1.05f), eng::Vec3(0, 1.9f, -0.3f), eng::Vec3(0, 0.3f, 1.95f)})
    top = std::max(top, camera.WorldToScreenPoint(loco.TransformPoint(p)).y);
  const float feet = camera.WorldToScreenPoint(player.GetTransform().Position()).y;
  return (feet - top) / static_cast<float>(scene.ScreenHeight());
}

}  // namespace

// Over the crests and dips of the hilliest levels the locomotive stays as
// far behind the runner on screen as it is on the flat start, give or take:
// a train holding one distance in space climbs into view over a runner
// going down a slope, and drops far back in a dip.
TEST_F(Train, TheGapLooksTheSameOverHills) {
  for (int grade : {1, 99}) {
    for (int level : {26, 30}) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", grade " << grade);
      Boot(level, [grade] {
        for (const char* key : {"SpeedGrade", "CapacityGrade", "PreRailCountGrade"}) eng::Prefs().SetInt(key, grade);
      });
      UseBot();
      ASSERT_TRUE(RunUntilState(GameStateEnum::Playing, 100));
      Step(60);  // the first rails are down and the camera has settled behind
      const float flat = SeenGap(Scene(), Player());
      ASSERT_GT(flat, 0.05f) << "the train is not clear of the runner at the start";
      float lo = flat, hi = flat, nearest = 1e9f, low = 0.0f, high = 0.0f;
      while (Session().gameState == GameStateEnum::Playing) {
        Step();
        const float seen = SeenGap(Scene(), Player());
        lo = std::min(lo, seen);
        hi = std::max(hi, seen);
        nearest = std::min(nearest, glm::distance(Player().train->Position(), Player().GetTransform().Position()));
        low = std::min(low, Player().GetTransform().Position().y);
        high = std::max(high, Player().GetTransform().Position().y);
        ASSERT_LT(Frame(), 20000);
      }
      ASSERT_GT(high - low, 2.0f) << "the runner met no hill";
      EXPECT_GE(lo, 0.65f * flat);
      EXPECT_LE(hi, 1.45f * flat);
      EXPECT_GE(nearest, Player().shortestGap - 0.6f);
      TearDown();
    }
  }
}
