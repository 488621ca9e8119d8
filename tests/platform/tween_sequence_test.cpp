// Sequences: where Append, Join, Insert, intervals and callbacks place
// things, eases of the sequence and of its members, loops, and additions
// refused once the sequence plays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

using namespace eng;

namespace {

class SequenceTest : public ::testing::Test {
protected:
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  // A linear tween of one of the floats from 0 to 1.
  TweenRef Track(float* v, float duration, Ease ease = Ease::Linear) {
    // Both lambdas keep the pointer, so the float must outlive the playing of the tween.
    return tween::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, duration).SetEase(ease);
  }

  Scene scene;
};

}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackPlaceItemsOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  // Game time does not go below zero here, so -1 means "not called yet".
  double callbackAt = -1.0, completedAt = -1.0;
  Sequence s = tween::NewSequence();
  s.Append(Track(&a, 1.0f))                     // 0 .. 1
      .Join(Track(&b, 0.5f))                    // 0 .. 0.5
      .AppendInterval(0.5f)                     // 1 .. 1.5
      .AppendCallback([&] { callbackAt = scene.GetTime().GameTime(); })  // 1.5
      .Insert(0.25f, Track(&c, 0.5f))           // 0.25 .. 0.75
      .Append(Track(&d, 1.0f))                  // 1.5 .. 2.5
      .OnComplete([&] { completedAt = scene.GetTime().GameTime(); });
  // The last Append runs from 1.5 to 2.5 and sets the length; the joined and inserted tweens end
  // earlier and add nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  const struct {
    float a, b, c, d;
  } expected[] = {
      {0.25f, 0.5f, 0.0f, 0.0f},   // 0.25 s
      {0.5f, 1.0f, 0.5f, 0.0f},    // 0.5 s
      {0.75f, 1.0f, 1.0f, 0.0f},   // 0.75 s
      {1.0f, 1.0f, 1.0f, 0.0f},    // 1.0 s
      {1.0f, 1.0f, 1.0f, 0.0f},    // 1.25 s
      {1.0f, 1.0f, 1.0f, 0.0f},    // 1.5 s
      {1.0f, 1.0f, 1.0f, 0.25f},   // 1.75 s
      {1.0f, 1.0f, 1.0f, 0.5f},    // 2.0 s
  };
  // Row i is read after i + 1 frames, at (i + 1) * 0.25 s. Row 5 is therefore 1.5 s, the first row
  // in which the callback has run, while d is only about to start.
  for (int i = 0; i < 8; ++i) {
    scene.Frame(0.25f);
    EXPECT_NEAR(a, expected[i].a, 1e-5f) << i;
    EXPECT_NEAR(b, expected[i].b, 1e-5f) << i;
    EXPECT_NEAR(c, expected[i].c, 1e-5f) << i;
    EXPECT_NEAR(d, expected[i].d, 1e-5f) << i;
    EXPECT_EQ(callbackAt < 0.0, i < 5) << i;
  }
  EXPECT_NEAR(callbackAt, 1.5, 1e-5);
  Frames(2, 0.25f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_NEAR(completedAt, 2.5, 1e-5);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AMemberStartsFromWhatTheOneBeforeItLeft) {
  Transform& t = scene.CreateGameObject("mover").GetTransform();
  Sequence s = tween::NewSequence();
  s.Append(tween::MoveX(t, 5.0f, 1.0f).SetEase(Ease::Linear))
      .Append(tween::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear));
  // At 1.5 s the second move is half done. Had it read its start when it was made, with x at 0, x
  // would now be 5 and not 7.5.
  Frames(6, 0.25f);
  EXPECT_NEAR(t.Position().x, 7.5f, 1e-5f);  // the second starts at 5, read when reached
  Frames(2, 0.25f);
  EXPECT_EQ(t.Position().x, 10.0f);
}

TEST_F(SequenceTest, TheSequenceIsLinearWhileItsMembersKeepTheirOwnEase) {
  float a = 0, b = 0;
  Sequence s = tween::NewSequence();
  s.Append(Track(&a, 1.0f, kDefaultTweenEase)).Append(Track(&b, 1.0f, Ease::Linear));
  Frames(2, 0.25f);
  EXPECT_NEAR(a, 0.75f, 1e-5f);  // OutQuad(0.5)
  // Now at 1.5 s of 2. An OutQuad sequence would map 0.75 to 0.9375, which is 1.875 s on the
  // timeline and so 0.875 for b.
  Frames(4, 0.25f);
  EXPECT_NEAR(b, 0.5f, 1e-5f);  // an OutQuad sequence would be at 0.875 here

  // An eased sequence bends its whole timeline.
  float c = 0;
  Sequence eased = tween::NewSequence();
  eased.Append(Track(&c, 2.0f)).SetEase(Ease::InQuad);
  // Halfway through, InQuad(0.5) = 0.25 puts the timeline at 0.5 s of 2, a quarter of the way
  // through the linear member.
  Frames(4, 0.25f);
  EXPECT_NEAR(c, 0.25f, 1e-5f);
}

TEST_F(SequenceTest, MoveAlongXJoinedWithAFastRotationRunTogether) {
  Transform& t = scene.CreateGameObject("player").GetTransform();
  t.SetEulerAngles(Vec3(0.0f, 300.0f, 0.0f));
  Sequence s = tween::NewSequence();
  s.Append(tween::MoveX(t, 2.0f, 3.0f)).Join(tween::Rotate(t, Vec3(0.0f), 3.0f));
  // 90 frames make 1.5 s, half of both members. Neither sets an ease, so the default OutQuad gives
  // 0.75: x is 1.5 and the yaw has covered 45 of the 60 degrees from 300 up to 360. Turning the
  // long way down to 0 would give 75 instead.
  Frames(90, 1.0f / 60.0f);
  EXPECT_NEAR(t.Position().x, 2.0f * EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  EXPECT_NEAR(math::Angle(t.Rotation(), math::Euler(0.0f, 345.0f, 0.0f)), 0.0f, 0.05f);  // 300 + 60 * OutQuad(0.5)
  Frames(90, 1.0f / 60.0f);
  EXPECT_EQ(t.Position().x, 2.0f);
  EXPECT_NEAR(math::Angle(t.Rotation(), math::kIdentity), 0.0f, 0.01f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LoopsRestartFromTheBeginning) {
  Transform& t = scene.CreateGameObject("mover").GetTransform();
  std::vector<double> steps;
  int completions = 0;
  Sequence s = tween::NewSequence();
  s.Append(tween::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear))
      .Append(tween::MoveY(t, 2.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnStepComplete([&] { steps.push_back(scene.GetTime().GameTime()); })
      .OnComplete([&] { ++completions; });
  // One loop lasts 2 s. Without the rewind, x would begin the second loop at its target of 4 and
  // stay there instead of reading 2.
  Frames(10, 0.25f);  // 2.5 s: half through the first member of the second loop
  EXPECT_NEAR(t.Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(t.Position().y, 0.0f, 1e-5f);  // rewound, not left at 2
  Frames(6, 0.25f);
  EXPECT_EQ(t.Position(), Vec3(4.0f, 2.0f, 0.0f));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NEAR(steps[0], 2.0, 1e-5);
  EXPECT_NEAR(steps[1], 4.0, 1e-5);
  // Completion is reported once, after the last loop, while the step callback ran for both.
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ADelayedCallbackOnlySequenceCallsOncePerLoop) {
  int calls = 0;
  double firstAt = -1.0;
  Sequence s = tween::NewSequence();
  s.AppendCallback([&] {
     if (calls++ == 0) firstAt = scene.GetTime().GameTime();
   })
      .SetDelay(0.5f)
      .SetLoops(3);
  Frames(4, 0.1f);
  EXPECT_EQ(calls, 0);
  // This reaches 1.4 s. All three calls have been made by then, so the delay is waited out once:
  // half a second before each loop would put the third call at 1.5 s.
  Frames(10, 0.1f);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(firstAt, 0.5, 1e-5);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AdditionsAfterTheSequenceBeganAreRefusedWithAnError) {
  std::vector<std::string> errors;
  log::SetSink([&](std::string_view line, bool error) {
    // Copied into a string, because the view need not stay valid after the sink returns.
    if (error) errors.emplace_back(line);
  });
  float a = 0, b = 0;
  Sequence s = tween::NewSequence();
  s.Append(Track(&a, 1.0f));
  // One frame is enough for the sequence to begin, which closes it to additions.
  scene.Frame(0.25f);
  TweenRef late = Track(&b, 1.0f);
  s.Append(late);
  // Removed before the first ASSERT, which can leave the test early: the sink refers to the local
  // errors vector and must not outlive it.
  log::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("began to play"), std::string::npos) << errors[0];
  // The refusal leaves the timeline as it was; accepting the tween would have made it 2.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Frames(4, 0.25f);
  EXPECT_EQ(b, 1.0f);  // the refused tween plays on its own
}
