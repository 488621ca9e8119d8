// Gamepad events from SDL into the input state, and named controls over it.

#include <gtest/gtest.h>

#include "platform/core/input_map.h"
#include "platform/window/sdl_input.h"
#include "sdl_events.h"

using namespace eng;

namespace {

// Translate gives an empty optional for an event the engine has no use for, and such an event then
// leaves the input state as it was.
void Feed(Input& in, SdlInputTranslator& t, const SDL_Event& e) {
  if (auto translated = t.Translate(e)) ApplyInputEvent(*translated, in);
}

}  // namespace

TEST(GamepadInput, SdlControllerEventsReachTheInputState) {
  SdlInputTranslator t;
  Input in;
  const struct {
    SDL_GameControllerAxis axis;
    Sint16 raw;
    PadAxis expectAxis;
    float expect;
  } axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, PadAxis::LeftX, -1.0f},  // clamped: SDL's range is one longer below
      {SDL_CONTROLLER_AXIS_LEFTY, -16384, PadAxis::LeftY, 0.5f},   // SDL counts down, the engine up
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, PadAxis::RightTrigger, 1.0f},
  };
  // The rows share one Input, so a later row overwrites an earlier one: LeftX goes to 1, then
  // stays at -1 until the pad is removed below.
  for (const auto& a : axes) {
    Feed(in, t, SdlPadAxis(a.axis, a.raw));
    // The tolerance leaves room for either 32767 or 32768 as the divisor: 16384 / 32767 is
    // 0.500015.
    EXPECT_NEAR(in.GetPadAxis(a.expectAxis), a.expect, 1e-4f) << PadAxisName(a.expectAxis);
  }

  Feed(in, t, SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
  EXPECT_TRUE(in.GetPadButtonDown(PadButton::Start));
  // Translate is called directly here because Feed would swallow the empty result.
  EXPECT_FALSE(t.Translate(SdlPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_MISC1)).has_value());
  // A new frame ends the "went down" edge but not the hold, so the next two checks differ.
  in.BeginFrame();
  EXPECT_FALSE(in.GetPadButtonDown(PadButton::Start));
  EXPECT_TRUE(in.GetPadButton(PadButton::Start));

  // Pulling the pad lets its buttons go and centres its sticks.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  Feed(in, t, removed);
  EXPECT_FALSE(in.GetPadButton(PadButton::Start));
  // LeftX was last fed -1, so a zero here can only come from the removal.
  EXPECT_EQ(in.GetPadAxis(PadAxis::LeftX), 0.0f);
}

TEST(InputMap, AxesAddKeysButtonsAndTheStrongestStickBeyondTheDeadZone) {
  InputMap map;
  map.BindAxis("Steer", {.negativeKeys = {Key::Left},
                         .positiveKeys = {Key::Right},
                         .negativeButtons = {PadButton::DPadLeft},
                         .positiveButtons = {PadButton::DPadRight},
                         .axes = {PadAxis::LeftX, PadAxis::RightX},
                         .deadZone = 0.2f});
  const struct {
    const char* name;
    std::vector<Key> keys;
    std::vector<PadButton> buttons;
    float leftX, rightX;
    float expect;
  } cases[] = {
      {"nothing", {}, {}, 0, 0, 0},
      {"right arrow", {Key::Right}, {}, 0, 0, 1},
      {"both arrows cancel", {Key::Left, Key::Right}, {}, 0, 0, 0},
      {"a key and its d-pad twin count once", {Key::Left}, {PadButton::DPadLeft}, 0, 0, -1},
      {"inside the dead zone", {}, {}, 0.2f, -0.1f, 0},
      {"rescaled from the zone's edge", {}, {}, 0.6f, 0, 0.5f},
      {"the stronger stick", {}, {}, 0.6f, -1.0f, -1.0f},
      {"key and stick add up, clamped", {Key::Right}, {}, 0.6f, 0, 1},
      {"key against stick", {Key::Left}, {}, 0.6f, 0, -0.5f},
  };
  for (const auto& c : cases) {
    // A fresh Input per row keeps held keys from leaking into the next case.
    Input in;
    for (Key k : c.keys) in.KeyDown(k);
    for (PadButton b : c.buttons) in.PadButtonDown(b);
    in.PadAxisMotion(PadAxis::LeftX, c.leftX);
    in.PadAxisMotion(PadAxis::RightX, c.rightX);
    EXPECT_NEAR(map.Axis(in, "Steer"), c.expect, 1e-5f) << c.name;
  }
  // A misspelt control throws instead of reading as a centred axis.
  EXPECT_THROW(map.Axis(Input{}, "Stear"), std::out_of_range);
}

TEST(InputMap, ActionsGoDownOnceAndStayHeld) {
  InputMap map;
  map.BindAction("Submit", {.keys = {Key::Return}, .buttons = {PadButton::A}});
  Input in;
  in.PadButtonDown(PadButton::A);
  EXPECT_TRUE(map.ActionDown(in, "Submit"));
  in.BeginFrame();
  in.PadButtonDown(PadButton::A);  // no new press while held
  EXPECT_FALSE(map.ActionDown(in, "Submit"));
  EXPECT_TRUE(map.Action(in, "Submit"));
  in.PadButtonUp(PadButton::A);
  EXPECT_FALSE(map.Action(in, "Submit"));
  // The key is a second way into the same action. With the button released, its press counts as
  // new even though no frame has begun since.
  in.KeyDown(Key::Return);
  EXPECT_TRUE(map.ActionDown(in, "Submit"));
}
