// Playing with the keyboard or a gamepad: SDL events as the window receives
// them, through the window's translator into the input layer, then the game.

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/window/sdl_input.h"
#include "sdl_events.h"

using eng::Vec2;
using eng::Vec3;

namespace {

float Yaw(const PlayerController& p) { return p.GetTransform().EulerAngles().y; }
// The difference is taken the short way round, so 359 against 1 degree is an error of 2, not 358.
float YawError(float yaw, float expected) { return std::abs(eng::math::DeltaAngle(expected, yaw)); }

}  // namespace

// Lets a test act as the window does: raw SDL events pass through the translator, and what it
// makes of them is applied to the scene's input before the next frame.
class KeysAndPad : public GameFixture {
protected:
  // Feeds SDL events before the next frame and runs it.
  void Send(std::vector<SDL_Event> events, int frames = 1) {
    // The events are captured by value because the feed runs later, inside Step. All of them land
    // before the first frame; the other frames pass with no new event, so a key sent down stays
    // held for the whole count.
    Feed([this, events](eng::Input& in) {
      for (const SDL_Event& e : events)
        if (auto translated = translator_.Translate(e)) eng::ApplyInputEvent(*translated, in);
    });
    Step(frames);
  }
  // Down and up arrive before the same frame, so the press has to count although the key is no
  // longer held when the frame runs.
  void Enter() { Send({SdlKey(SDL_KEYDOWN, SDLK_RETURN), SdlKey(SDL_KEYUP, SDLK_RETURN)}); }

  eng::SdlInputTranslator translator_;
};

TEST_F(KeysAndPad, EnterAStartStartTheRun) {
  const struct {
    const char* name;
    SDL_Event down;
  } cases[] = {
      {"Enter", SdlKey(SDL_KEYDOWN, SDLK_RETURN)},
      {"keypad Enter", SdlKey(SDL_KEYDOWN, SDLK_KP_ENTER)},
      {"gamepad A", SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)},
      {"gamepad Start", SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    // Space and the pad's B button are tried first, so the start that follows is due to the key
    // under test and not to just any key.
    Send({SdlKey(SDL_KEYDOWN, SDLK_SPACE), SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)}, 3);
    ASSERT_EQ(Session().gameState, GameStateEnum::Ready) << "another key started the run";
    Send({c.down});
    EXPECT_EQ(Session().gameState, GameStateEnum::Playing);
    EXPECT_TRUE(AllFollowersPlaying());
    EXPECT_FALSE(Shown(Ui().upgradePanel));
    TearDown();
  }
}

// Holding an arrow for n frames is a press and n drags of keyTurnRate/60
// pixels a frame: the same target, lead limit and turn.
TEST_F(KeysAndPad, HeldArrowsSteerAsASteadyDrag) {
  const struct {
    const char* name;
    SDL_Keycode key;
    int frames;
    float pixelsPerFrame;
  } cases[] = {
      {"right, a short hold", SDLK_RIGHT, 20, 2.0f},
      {"left, long enough to meet the lead limit", SDLK_LEFT, 120, -2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    StartRun();
    // Two pixels a frame at 60 frames a second make a rate of 120.
    Player().keyTurnRate = std::abs(c.pixelsPerFrame) * 60.0f;
    // Keeps both runs equally long: one idle frame, 20 held and one for the key going up match one
    // press, 20 moves and one release, 22 frames each. Without it the positions would differ by a
    // frame of running.
    Step();  // where the drag below presses
    Send({SdlKey(SDL_KEYDOWN, c.key)}, c.frames);
    Send({SdlKey(SDL_KEYUP, c.key)});
    const float byKey = Yaw(Player());
    const Vec3 placeByKey = Player().GetTransform().Position();
    TearDown();

    Boot();
    StartRun();
    Vec2 p = EmptySpot();
    Press(p);
    for (int i = 0; i < c.frames; ++i) {
      p.x += c.pixelsPerFrame;
      MoveTo(p);
    }
    Release();
    EXPECT_LT(YawError(Yaw(Player()), byKey), 1e-2f) << "drag " << Yaw(Player()) << ", keys " << byKey;
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), placeByKey), 1e-3f);
    // Two runs that both went straight would agree as well, so the turn itself is checked.
    EXPECT_GT(YawError(byKey, 0.0f), 1.0f) << "the character did not turn";
    TearDown();
  }
}

TEST_F(KeysAndPad, ReleasingTheKeyStopsTheTurnAndBothArrowsCancel) {
  Boot();
  StartRun();
  Player().routeEase = 0;  // the keys alone turn the runner
  Send({SdlKey(SDL_KEYDOWN, SDLK_RIGHT)}, 20);
  Send({SdlKey(SDL_KEYUP, SDLK_RIGHT)});
  const float released = Yaw(Player());
  ASSERT_GT(YawError(released, 0.0f), 1.0f);
  Step(30);
  // With no key down the heading must stay where it was, neither turning on nor swinging back.
  EXPECT_NEAR(Yaw(Player()), released, 1e-3f);
  // Both keys go down before the same frame, so neither gets a frame of its own, and the heading
  // is still compared with the one from the first release.
  Send({SdlKey(SDL_KEYDOWN, SDLK_RIGHT), SdlKey(SDL_KEYDOWN, SDLK_LEFT)}, 30);
  EXPECT_NEAR(Yaw(Player()), released, 1e-3f);
}

TEST_F(KeysAndPad, StickAndDPadSteer) {
  const struct {
    const char* name;
    std::vector<SDL_Event> hold;
    float sign;  // +1 right, -1 left, 0 no turn
  } cases[] = {
      {"stick right", {SdlPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000)}, 1},
      {"stick left", {SdlPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000)}, -1},
      {"stick inside the dead zone", {SdlPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 6000)}, 0},
      {"stick pushed up only", {SdlPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, 0},
      {"d-pad left", {SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT)}, -1},
      {"d-pad right", {SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    StartRun();
    Player().routeEase = 0;  // the stick alone turns the runner
    // One axis event is enough for 30 frames: the stick keeps its last reported position until
    // another event changes it.
    Send(c.hold, 30);
    // Signed and measured from the starting heading of 0, positive to the right. Multiplying by
    // the sign below lets one check serve both sides: a turn of -20 for a left push becomes 20.
    const float turned = eng::math::DeltaAngle(0.0f, Yaw(Player()));
    if (c.sign == 0) EXPECT_NEAR(turned, 0.0f, 1e-3f);
    else EXPECT_GT(turned * c.sign, 1.0f) << turned;
    TearDown();
  }
}

// 16000 is about 49 percent of the full push of 32767. The half push must turn the runner by some
// amount, so that no turn at all cannot pass, and by less than 70 percent of the full push's turn
// over the same 20 frames.
TEST_F(KeysAndPad, AHalfPushedStickTurnsSlowerThanAFullOne) {
  float turned[2];
  const Sint16 pushes[2] = {16000, 32767};
  for (int i = 0; i < 2; ++i) {
    Boot();
    StartRun();
    Send({SdlPadAxis(SDL_CONTROLLER_AXIS_LEFTX, pushes[i])}, 20);
    turned[i] = eng::math::DeltaAngle(0.0f, Yaw(Player()));
    TearDown();
  }
  EXPECT_GT(turned[0], 0.5f);
  EXPECT_LT(turned[0], turned[1] * 0.7f);
}

TEST_F(KeysAndPad, UnpluggingThePadLetsGo) {
  Boot();
  StartRun();
  Player().routeEase = 0;  // the stick alone turns the runner
  // Zeroed first, so that only the type is set.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  Send({SdlPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, 20);
  // No event centres the stick beforehand, so the removal alone has to end the turn. The heading
  // is read after the frame that handles it.
  Send({removed});
  const float after = Yaw(Player());
  Step(20);
  EXPECT_NEAR(Yaw(Player()), after, 1e-3f) << "the pulled pad still steers";
}

TEST_F(KeysAndPad, APointerHeldDownHasTheSteering) {
  Boot();
  StartRun();
  // The pointer is never released in this test, so it is down during all 30 frames of the held
  // key, and the heading must stay at 0.
  Press(EmptySpot());
  Send({SdlKey(SDL_KEYDOWN, SDLK_RIGHT)}, 30);
  EXPECT_NEAR(eng::math::DeltaAngle(0.0f, Yaw(Player())), 0.0f, 1e-3f);
}

TEST_F(KeysAndPad, EnterPressesTheShownResultButtonOnly) {
  // Failed: Enter is "Try again", on the same level.
  Boot();
  StartRun();
  // An empty budget fails the run without having to steer the runner anywhere.
  Rails().railCount = 0;
  ASSERT_TRUE(RunUntilState(GameStateEnum::Failed, 300));
  ASSERT_TRUE(Shown(Ui().restartPanel));
  const int level = Levels().LevelNum();
  // The press that restarts must not also start the new run, so the state has to be Ready after
  // it; the next Enter is the one that starts.
  Enter();
  EXPECT_EQ(CountEvents(NameCode::GameReStartEvent), 1);
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready) << "one press restarted and started the run";
  EXPECT_EQ(Levels().LevelNum(), level);
  Enter();
  EXPECT_EQ(Session().gameState, GameStateEnum::Playing);
  TearDown();

  // Finished: nothing happens until the completed panel shows, then Enter is "Next level".
  Boot();
  UseBot();
  ASSERT_TRUE(RunUntilState(GameStateEnum::Finish, 36000));
  // From here on the only input is the test's own, so the bot cannot press the button before Enter
  // does.
  DropBot();
  Enter();
  EXPECT_EQ(Session().gameState, GameStateEnum::Finish) << "Enter acted before the panel was shown";
  ASSERT_TRUE(RunUntil([&] { return Shown(Ui().completedPanel); }, 600));
  Enter();
  // The level comes from the first half of the test; both halves boot with the same default, so
  // the next one is one higher.
  EXPECT_EQ(Levels().LevelNum(), level + 1);
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
  EXPECT_FALSE(Shown(Ui().completedPanel));
}
