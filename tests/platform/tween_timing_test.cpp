// Tween timing: delays, loops and per-loop callbacks, time scale and real
// time, kill and complete, destroyed targets, and routines that wait.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

using namespace eng;

namespace {

class TweenTiming : public ::testing::Test {
protected:
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  double Now() const { return scene.GetTime().GameTime(); }

  // A plain counter tweened to 1, as a delay helper does.
  TweenRef Counter(float duration) {
    return tween::To<float>([this] { return value; }, [this](const float& v) { value = v; }, 1.0f, duration);
  }

  Scene scene;
  float value = 0.0f;
};

class TweenHost : public Component {};

}  // namespace

TEST_F(TweenTiming, LoopsRunThePerLoopCallbackOnTimeThenStop) {
  const struct {
    int loops;
    std::vector<double> calls;  // within the first 3 s
    bool activeAfter;
  } cases[] = {
      {3, {0.5, 1.0, 1.5}, false},
      {1, {0.5}, false},
      {0, {0.5}, false},
      {-1, {0.5, 1.0, 1.5, 2.0, 2.5, 3.0}, true},
  };
  for (const auto& c : cases) {
    Scene s;
    float counter = 0.0f;
    std::vector<double> calls;
    int completions = 0;
    TweenRef t = tween::To<float>([&] { return counter; }, [&](const float& v) { counter = v; }, 1.0f, 0.5f)
                     .SetLoops(c.loops)
                     .OnStepComplete([&] { calls.push_back(s.GetTime().GameTime()); })
                     .OnComplete([&] { ++completions; });
    for (int i = 0; i < 30; ++i) s.Frame(0.1f);
    ASSERT_EQ(calls.size(), c.calls.size()) << "loops " << c.loops;
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], c.calls[i], 1e-4) << "loops " << c.loops;
    EXPECT_EQ(t.IsActive(), c.activeAfter) << "loops " << c.loops;
    EXPECT_EQ(completions, c.activeAfter ? 0 : 1) << "loops " << c.loops;
  }
}

TEST_F(TweenTiming, TimeBeyondALoopsEndCarriesIntoTheNextLoop) {
  Counter(0.3f).SetEase(Ease::Linear).SetLoops(2);
  scene.Frame(0.2f);
  EXPECT_NEAR(value, 2.0f / 3.0f, 1e-5f);
  scene.Frame(0.2f);  // 0.4 s: 0.1 s into the second loop, which restarted from 0
  EXPECT_NEAR(value, 1.0f / 3.0f, 1e-5f);
  scene.Frame(0.2f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
  value = 5.0f;
  Counter(1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(4, 0.1f);
  value = 3.0f;  // changed during the delay: the tween starts from here
  Frames(6, 0.1f);
  EXPECT_NEAR(value, 3.0f - 2.0f * 0.5f, 1e-4f);
  Frames(5, 0.1f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  Color color(1.0f, 1.0f, 1.0f, 1.0f);
  TweenRef fade =
      tween::To<Color>([&] { return color; }, [&](const Color& c) { color = c; }, Color(0.0f), 0.5f).SetUpdate(true);
  TweenRef game = Counter(0.5f);
  scene.GetTime().SetTimeScale(0.0f);
  Frames(15, 1.0f / 60.0f);
  EXPECT_NEAR(color.w, 1.0f - EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  Frames(15, 1.0f / 60.0f);
  EXPECT_EQ(color, Color(0.0f));
  EXPECT_TRUE(fade.IsComplete());
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(game.IsActive());
  scene.GetTime().SetTimeScale(1.0f);
  Frames(30, 1.0f / 60.0f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, KillStopsWhereItIsKillCompleteJumpsToTheEnd) {
  for (const bool complete : {false, true}) {
    Scene s;
    Transform& t = s.CreateGameObject("mover").GetTransform();
    int completions = 0;
    int steps = 0;
    TweenRef move = tween::Move(t, Vec3(4.0f, 0.0f, 0.0f), 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3)
                        .OnComplete([&] { ++completions; })
                        .OnStepComplete([&] { ++steps; });
    for (int i = 0; i < 5; ++i) s.Frame(0.1f);
    move.Kill(complete);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(move.IsComplete(), complete);
    EXPECT_EQ(move.CompletedLoops(), complete ? 3 : 0);
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_EQ(steps, 0);  // a jump to the end skips the per-loop callbacks
    EXPECT_NEAR(t.Position().x, complete ? 4.0f : 2.0f, 1e-5f);
    for (int i = 0; i < 30; ++i) s.Frame(0.1f);
    EXPECT_NEAR(t.Position().x, complete ? 4.0f : 2.0f, 1e-5f);
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_EQ(s.GetSystem<TweenSystem>().ActiveCount(), 0);
  }
}

TEST_F(TweenTiming, KillCompleteDuringTheDelayStillEndsAndCompletes) {
  int completions = 0;
  TweenRef t = Counter(1.0f).SetDelay(2.0f).OnComplete([&] { ++completions; });
  scene.Frame(0.1f);
  t.Kill(true);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(completions, 1);
  t.Kill(true);  // already over: nothing more
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, ADestroyedTargetEndsItsTweenQuietly) {
  GameObject& good = scene.CreateGameObject("good");
  GameObject& other = scene.CreateGameObject("other");
  int callbacks = 0;
  TweenRef single = tween::Move(good.GetTransform(), Vec3(0.0f, 5.0f, 0.0f), 1.0f).OnComplete([&] { ++callbacks; });
  Sequence jump = tween::NewSequence();
  jump.Append(tween::LocalScale(other.GetTransform(), 2.0f, 1.0f))
      .Join(tween::LocalMove(good.GetTransform(), Vec3(1.0f), 1.0f))
      .OnComplete([&] { ++callbacks; });
  TweenRef linked = Counter(1.0f).SetTarget(good).OnComplete([&] { ++callbacks; });
  TweenSystem& system = scene.GetSystem<TweenSystem>();
  Frames(10, 0.02f);
  EXPECT_EQ(system.ActiveCount(), 3);

  scene.Destroy(good);
  scene.Frame(0.02f);  // destroyed at the end of this frame
  EXPECT_EQ(system.ActiveCount(), 0);
  EXPECT_FALSE(single.IsActive());
  EXPECT_FALSE(jump.IsActive());
  EXPECT_FALSE(linked.IsActive());
  Frames(100, 0.02f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(single.IsComplete());
  // The sequence's other member stopped with it.
  EXPECT_LT(other.GetTransform().LocalScale().x, 2.0f);
}

namespace {

// The tap-to-start swing: each move is made inside the frame in which the
// routine resumes, before the tween phase, and counts from there.
Routine Swing(Transform* t, std::vector<int>* resumedFrames) {
  const Time& time = t->GetGameObject().GetScene().GetTime();
  co_await tween::LocalMoveX(*t, -122.0f, 0.55f).WaitForCompletion();
  resumedFrames->push_back(time.FrameCount());
  co_await tween::LocalMoveX(*t, 138.0f, 0.55f).WaitForCompletion();
  resumedFrames->push_back(time.FrameCount());
  TweenRef killed = tween::LocalMoveX(*t, 0.0f, 0.55f);
  killed.Kill();
  co_await killed.WaitForCompletion();
  resumedFrames->push_back(time.FrameCount());
}

}  // namespace

TEST_F(TweenTiming, ARoutineWaitingForATweenResumesTheFrameAfterItCompletes) {
  auto* host = scene.CreateGameObject("hand").AddComponent<TweenHost>();
  Transform& t = host->GetTransform();
  Frames(3, 1.0f / 60.0f);
  std::vector<int> resumed;
  host->StartCoroutine(Swing(&t, &resumed));  // between frames: the first move starts in frame 4
  Frames(32, 1.0f / 60.0f);
  EXPECT_LT(t.LocalPosition().x, 0.0f);
  EXPECT_GT(t.LocalPosition().x, -122.0f);
  scene.Frame(1.0f / 60.0f);  // frame 36: 33 frames of 1/60 s make 0.55 s
  EXPECT_EQ(t.LocalPosition().x, -122.0f);
  EXPECT_TRUE(resumed.empty());
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(resumed, std::vector<int>{37});
  // The second move, made in frame 37, first advances in frame 38 and ends in frame 70.
  Frames(33, 1.0f / 60.0f);
  EXPECT_EQ(t.LocalPosition().x, 138.0f);
  EXPECT_EQ(resumed, std::vector<int>{37});
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(resumed, (std::vector<int>{37, 71}));
  // A killed tween releases its waiter the next frame too.
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(resumed, (std::vector<int>{37, 71, 72}));
}
