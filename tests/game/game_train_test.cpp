// The train's speed keeps the gap to the character it had at the start.

#include "game_fixture.h"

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
// the followers' common speed then follows the correction rule:
// +-20 x min(1, 30 dt) outside the +-0.5 dead band.
TEST_F(Train, TrainSpeedCorrectionOutsideTheDeadBand) {
  const struct {
    float fps;
    float gap;    // train distance minus the start gap
    float speed;  // expected follower speed with the character at 5 u/s
  } cases[] = {
      {60, -1.0f, -5.0f},  // too close: 5 - 10, the followers run at 5
      {60, 1.0f, 15.0f},   // fallen behind
      {60, 0.3f, 5.0f},    // inside the band: the character's speed
      {30, -1.0f, -15.0f},  // the full correction
      {20, -1.0f, -15.0f},  // and no more at lower frame rates
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, gap " << c.gap);
    Boot(1, {}, 1.0f / c.fps);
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
