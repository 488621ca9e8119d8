// The desktop's vibrator: haptic kinds as gamepad pulses, recorded; and the
// SDL backend against a virtual gamepad.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "feedback/gamepad_haptics.h"
#include "platform/window/gamepad_rumble.h"
#include "prefs_fixture.h"

namespace {

using eng::RumblePulse;

// Stands in for the real rumble backend: it keeps each pulse in order and answers 1, as if one
// gamepad had played it.
class RecordingRumble final : public eng::Rumble {
public:
  int Play(const RumblePulse& pulse) override {
    pulses.push_back(pulse);
    return 1;
  }
  std::vector<RumblePulse> pulses;
};

class GamepadVibration : public ::testing::Test {
protected:
  void SetUp() override {
    VibratorManager::SetVibratorEnable(true);
    InstallGamepadHaptics(rumble_);
  }
  // The haptics are set on VibratorManager itself, not on an object of the test, so they would
  // outlast it; an empty set keeps later tests from reaching this recorder.
  void TearDown() override { VibratorManager::SetHaptics({}); }

  // Built before SetUp and destroyed after TearDown, so it is in place around both.
  ScopedPrefs prefs_;
  // Shared with the installed haptics, so the test can read the pulses that Trigger causes.
  std::shared_ptr<RecordingRumble> rumble_ = std::make_shared<RecordingRumble>();
};

// One pulse per kind: the phone's strength (of 255) and length; a waveform
// at its strongest step, from its first pulse to its end.
TEST_F(GamepadVibration, EveryKindIsOnePulseOfItsStrengthAndLength) {
  struct Case {
    HapticTypes type;
    RumblePulse pulse;
  };
  const Case cases[] = {
      {HapticTypes::Selection, {40 / 255.0f, 20}},   {HapticTypes::LightImpact, {40 / 255.0f, 20}},
      {HapticTypes::MediumImpact, {120 / 255.0f, 40}}, {HapticTypes::HeavyImpact, {1.0f, 80}},
      {HapticTypes::Success, {1.0f, 120}},           {HapticTypes::Warning, {1.0f, 140}},
      {HapticTypes::Failure, {1.0f, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Cleared for each kind, so that the count of one below belongs to this kind alone.
    rumble_->pulses.clear();
    VibratorManager::Trigger(static_cast<int>(c.type));
    ASSERT_EQ(rumble_->pulses.size(), 1u);
    EXPECT_FLOAT_EQ(rumble_->pulses[0].strength, c.pulse.strength);
    EXPECT_EQ(rumble_->pulses[0].milliseconds, c.pulse.milliseconds);
  }
}

TEST_F(GamepadVibration, SwitchedOffOrUnknownKindsGiveNoPulse) {
  VibratorManager::SetVibratorEnable(false);
  for (int level = 0; level <= 6; ++level) VibratorManager::Trigger(level);
  // Switched on again first, so the silence after kind 7 comes from the unknown kind and not from
  // the switch.
  VibratorManager::SetVibratorEnable(true);
  VibratorManager::Trigger(7);
  EXPECT_TRUE(rumble_->pulses.empty());
}

// SDL's virtual gamepad tells what its motors were asked for.
struct Motors {
  std::vector<std::pair<Uint16, Uint16>> asked;
};

// SDL calls this with the userdata of the descriptor, here the Motors; returning 0 reports
// success.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<Motors*>(userdata)->asked.emplace_back(low, high);
  return 0;
}

TEST(GamepadRumble, PlaysOnEveryConnectedGamepadAndNoneWithout) {
  // Set before GamepadRumble is made, because SDL reads this hint when its joystick support
  // starts.
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  eng::GamepadRumble rumble;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "skipped: SDL's game controller support does not start here";
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "skipped: a real joystick is connected, so \"no gamepad\" cannot be shown";
  // Play returns how many gamepads took the pulse, so 0 with none connected is the baseline for
  // the 1 expected below.
  EXPECT_EQ(rumble.Play({1.0f, 80}), 0);

  Motors motors;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Tracklayer test pad";
  // SDL keeps this pointer while the device is attached, so motors must live until the detach
  // below.
  desc.userdata = &motors;
  desc.Rumble = RecordRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));

  EXPECT_EQ(rumble.Play({120 / 255.0f, 40}), 1);
  EXPECT_EQ(rumble.Play({1.0f, 80}), 1);
  // Strength scales to SDL's 16-bit range, the same for both motors: 120 / 255 * 65535 = 30840,
  // and 1.0 gives 65535.
  const std::vector<std::pair<Uint16, Uint16>> expected = {{30840, 30840}, {65535, 65535}};
  EXPECT_EQ(motors.asked, expected);

  SDL_JoystickDetachVirtual(index);
  // Emptied so that the last check sees only what is asked after the detach.
  motors.asked.clear();
  EXPECT_EQ(rumble.Play({1.0f, 80}), 0);
  EXPECT_TRUE(motors.asked.empty());
}

}  // namespace
