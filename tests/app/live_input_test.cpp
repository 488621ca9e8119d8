// The window's input feed: polled events reach the next frame; with the bot
// playing, the person's first press takes over without being lost.

#include "app/live_input.h"
#include "game_fixture.h"

using eng::InputEvent;

class LiveInputFeed : public GameFixture {
protected:
  // Runs one Feed and Step pair per frame, so events left in Pending() after one frame are offered
  // again in the next. A test that must look between two frames makes two calls with the default
  // of one frame.
  void StepLive(app::LiveInput& live, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Feed([this, &live](eng::Input&) { live.Feed(Scene()); });
      Step();
    }
  }
};

// A takeover spans two frames. In the first, the bot's held button is released and the person's
// press stays in Pending(); in the second, the press reaches the game. Events that do not take
// over, such as a stick at 0.3, are gone from Pending() after one frame and leave the bot playing.
TEST_F(LiveInputFeed, APressHandsControlFromTheBotToThePerson) {
  const struct {
    const char* name;
    InputEvent event;
    bool takesOver;
  } cases[] = {
      {"mouse move", {.type = InputEvent::Type::MouseMove, .position = {100, 100}}, false},
      {"F11", {.type = InputEvent::Type::KeyDown, .key = eng::Key::F11}, false},
      {"stick nudged", {.type = InputEvent::Type::PadAxis, .padAxis = eng::PadAxis::LeftX, .value = 0.3f}, false},
      {"right arrow", {.type = InputEvent::Type::KeyDown, .key = eng::Key::Right}, true},
      {"click", {.type = InputEvent::Type::MouseDown, .position = {300, 900}}, true},
      {"touch", {.type = InputEvent::Type::TouchDown, .id = 1, .position = {300, 900}}, true},
      {"gamepad A", {.type = InputEvent::Type::PadDown, .padButton = eng::PadButton::A}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    app::LiveInput live(true);
    // The event must arrive while the bot holds button 0, or there would be no release for the
    // GetMouseButtonUp check to see.
    ASSERT_TRUE(RunUntil(
        [&] {
          StepLive(live);
          return Session().gameState == GameStateEnum::Playing && Scene().GetInput().GetMouseButton(0);
        },
        300))
        << "the bot did not start and steer";
    live.Pending().push_back(c.event);
    StepLive(live);
    EXPECT_EQ(live.BotPlaying(), !c.takesOver);
    if (c.takesOver) {
      EXPECT_TRUE(Scene().GetInput().GetMouseButtonUp(0)) << "the bot did not let go";
      EXPECT_EQ(live.Pending().size(), 1u) << "the press was not kept for the next frame";
      StepLive(live);
      EXPECT_TRUE(live.Pending().empty());
      const eng::Input& in = Scene().GetInput();
      // One expression serves the four takeover cases, each satisfying its own term: held key,
      // mouse press, touch count or pad press.
      const bool arrived = in.GetKey(eng::Key::Right) || in.GetMouseButtonDown(0) || in.TouchCount() > 0 ||
                           in.GetPadButtonDown(eng::PadButton::A);
      EXPECT_TRUE(arrived) << "the person's press never reached the game";
    } else {
      EXPECT_TRUE(live.Pending().empty());
    }
    // Each case boots its own game, so it is torn down here. GoogleTest calls TearDown again after
    // the body, so the fixture has to bear a second call.
    TearDown();
  }
}

// A slow displayed frame polls a whole gesture at once: the game must still
// see the key held, or the drag from where it began, and turn.
TEST_F(LiveInputFeed, AGestureShorterThanOneFrameStillSteers) {
  using Type = InputEvent::Type;
  const struct {
    const char* name;
    std::vector<InputEvent> gesture;
  } cases[] = {
      {"a tap of the right arrow", {{.type = Type::KeyDown, .key = eng::Key::Right}, {.type = Type::KeyUp, .key = eng::Key::Right}}},
      {"a drag to the right",
       {{.type = Type::MouseDown, .position = {400, 900}},
        {.type = Type::MouseMove, .position = {440, 900}},
        {.type = Type::MouseMove, .position = {480, 900}},
        {.type = Type::MouseUp, .position = {480, 900}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    app::LiveInput live(false);
    live.Pending() = {{.type = Type::MouseDown, .position = EmptySpot()}, {.type = Type::MouseUp, .position = EmptySpot()}};
    StepLive(live, 3);
    ASSERT_EQ(Session().gameState, GameStateEnum::Playing) << "a click inside one frame did not start the run";
    // Read after the starting click has played out, so that only the gesture's turn is measured.
    const float before = Player().GetTransform().EulerAngles().y;
    live.Pending() = c.gesture;
    StepLive(live, 10);
    EXPECT_TRUE(live.Pending().empty());
    // The counts cover the whole life of live: one press and release from the starting click plus
    // one from the gesture make 2 of each. The arrow key counts like the mouse button.
    EXPECT_EQ(live.Fed().presses, 2);
    EXPECT_EQ(live.Fed().releases, 2);
    EXPECT_GT(std::abs(eng::math::DeltaAngle(before, Player().GetTransform().EulerAngles().y)), 0.01f)
        << "the character did not turn";
    TearDown();
  }
}
