// Resumable routines: timing under the time scale, ownership and stopping.

#include <gtest/gtest.h>

#include "platform/core/scene.h"

using namespace eng;

namespace {

// Runs coroutines on a component of a hand-driven scene and reads back what they write through
// plain pointers into the test's locals. A routine's first step runs inside StartCoroutine, and
// each later step needs a call to scene.Frame, so the expected numbers follow from counting both.
// The last test drives Time directly, without a scene.
class Host : public Component {};

Routine WaitThenMark(float seconds, int* frameOut, Scene* scene) {
  co_await WaitForSeconds{seconds};
  *frameOut = scene->GetTime().FrameCount();
}

// Counts before it waits, so the counter is 1 after the start plus 1 for each frame it was resumed
// in. The loop has no exit: stopping it from outside is what ends it.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

}  // namespace

TEST(Routines, FirstStepRunsAtOnceAndSecondsAreGameTime) {
  Scene scene;
  auto* host = scene.CreateGameObject("h").AddComponent<Host>();
  int counter = 0;
  host->StartCoroutine(CountFrames(&counter));
  EXPECT_EQ(counter, 1);  // inside StartCoroutine
  scene.Frame(0.1f);
  EXPECT_EQ(counter, 2);

  int frame = -1;
  host->StartCoroutine(WaitThenMark(0.5f, &frame, &scene));
  for (int i = 0; i < 4; ++i) scene.Frame(0.1f);
  EXPECT_EQ(frame, -1);  // 0.4 s passed
  scene.Frame(0.1f);
  EXPECT_EQ(frame, scene.GetTime().FrameCount());
}

TEST(Routines, ZeroSecondsStillWaitsForTheNextFrame) {
  Scene scene;
  auto* host = scene.CreateGameObject("h").AddComponent<Host>();
  int frame = -1;
  host->StartCoroutine(WaitThenMark(0.0f, &frame, &scene));
  EXPECT_EQ(frame, -1);
  scene.Frame(0.0f);
  EXPECT_EQ(frame, 1);
}

TEST(Routines, TimeScaleZeroHoldsGameTimeWaits) {
  Scene scene;
  auto* host = scene.CreateGameObject("h").AddComponent<Host>();
  scene.GetTime().SetTimeScale(0.0f);
  int frame = -1;
  host->StartCoroutine(WaitThenMark(0.5f, &frame, &scene));
  for (int i = 0; i < 100; ++i) scene.Frame(0.1f);
  EXPECT_EQ(frame, -1);
  scene.GetTime().SetTimeScale(1.0f);
  for (int i = 0; i < 5; ++i) scene.Frame(0.1f);
  // Frames count even at scale zero: 100 held ones, then 5 of 0.1 s to cover the 0.5 s wait.
  EXPECT_EQ(frame, 105);
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  Scene scene;
  auto& go = scene.CreateGameObject("h");
  auto* host = go.AddComponent<Host>();
  int counter = 0;
  host->StartCoroutine(CountFrames(&counter));
  go.SetActive(false);
  go.SetActive(true);  // stopped for good, not paused
  scene.Frame(0.1f);
  EXPECT_EQ(counter, 1);

  host->StartCoroutine(CountFrames(&counter));
  host->SetEnabled(false);  // disabling the component alone does not stop it
  scene.Frame(0.1f);
  // 1 from the first routine, 1 from the second start, 1 from this frame. Had the first routine
  // survived, this would be 4.
  EXPECT_EQ(counter, 3);
  scene.Destroy(go);
  scene.Frame(0.1f);
  scene.Frame(0.1f);
  EXPECT_EQ(counter, 4);  // ran in the frame of the destroy, then stopped
  EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST(Routines, WaitUntilAndSelfStop) {
  Scene scene;
  auto* host = scene.CreateGameObject("h").AddComponent<Host>();
  bool flag = false;
  int resumed = 0;
  // No captures: a coroutine copies its parameters into its own frame, but captures stay in the
  // lambda object.
  auto waiter = [](bool* f, int* r) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    ++*r;
  };
  host->StartCoroutine(waiter(&flag, &resumed));
  scene.Frame(0.1f);
  EXPECT_EQ(resumed, 0);
  flag = true;
  scene.Frame(0.1f);
  EXPECT_EQ(resumed, 1);

  auto selfStop = [](Component* c, int* r) -> Routine {
    ++*r;
    co_await NextFrame{};
    c->StopAllCoroutines();
    ++*r;  // the step in progress completes
    co_await NextFrame{};
    ++*r;
  };
  resumed = 0;
  host->StartCoroutine(selfStop(host, &resumed));
  for (int i = 0; i < 3; ++i) scene.Frame(0.1f);
  EXPECT_EQ(resumed, 2);
}

TEST(Time, FixedStepsFromAnAccumulatorWithACap) {
  Time t;
  EXPECT_EQ(t.BeginFrame(0.01f), 0);
  EXPECT_EQ(t.BeginFrame(0.01f), 1);
  // The results fit a step of about 0.02 s: 0.3333 s holds 16 of them, where an uncapped second
  // would give about 50.
  EXPECT_EQ(t.BeginFrame(1.0f), 16);  // capped at 0.3333 s
  EXPECT_NEAR(t.DeltaTime(), 0.3333f, 1e-6f);
  t.SetTimeScale(0.0f);
  EXPECT_EQ(t.BeginFrame(0.5f), 0);
  EXPECT_FLOAT_EQ(t.DeltaTime(), 0.0f);
  // The cap does not touch the unscaled delta.
  EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.5f);
}
