// The desktop's vibrator: haptic kinds as gamepad pulses, recorded; and the
// SDL backend against a virtual gamepad.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/haptics_host.h"

#include "feedback/gamepad_haptics.h"
#include "platform/window/gamepad_rumble.h"
#include "prefs_fixture.h"

namespace {

using eng::RumblePulse;

class RecordingPadRumble final : public eng::Rumble {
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
  void TearDown() override { VibratorManager::SetHaptics({}); }

  ScopedPrefs prefs_;
  std::shared_ptr<RecordingPadRumble> rumble_ = std::make_shared<RecordingPadRumble>();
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
  VibratorManager::SetVibratorEnable(true);
  VibratorManager::Trigger(7);
  EXPECT_TRUE(rumble_->pulses.empty());
}

// SDL's virtual gamepad, which tells what its motors were asked for.
class VirtualPad {
public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tracklayer test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(self)->asked.emplace_back(low, high);
      return 0;
    };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualPad() { Detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Attached() const { return index_ >= 0 && SDL_IsGameController(index_); }
  void Detach() {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }

  std::vector<std::pair<Uint16, Uint16>> asked;

private:
  int index_ = -1;
};

// Starts SDL's game controller support for a test; false when a real
// joystick is connected, since "no gamepad" could not be shown then.
bool NoRealJoysticks(std::string& why) {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    why = "skipped: SDL's game controller support does not start here";
    return false;
  }
  if (SDL_NumJoysticks() > 0) {
    why = "skipped: a real joystick is connected, so \"no gamepad\" cannot be shown";
    return false;
  }
  return true;
}

using Motors = std::vector<std::pair<Uint16, Uint16>>;

TEST(GamepadRumble, PlaysOnEveryConnectedGamepadAndNoneWithout) {
  eng::GamepadRumble rumble;
  std::string why;
  if (!NoRealJoysticks(why)) GTEST_SKIP() << why;
  EXPECT_EQ(rumble.Play({1.0f, 80}), 0);

  VirtualPad pad;
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  EXPECT_EQ(rumble.Play({120 / 255.0f, 40}), 1);
  EXPECT_EQ(rumble.Play({1.0f, 80}), 1);
  EXPECT_EQ(pad.asked, (Motors{{30840, 30840}, {65535, 65535}}));

  pad.Detach();
  pad.asked.clear();
  EXPECT_EQ(rumble.Play({1.0f, 80}), 0);
  EXPECT_TRUE(pad.asked.empty());
}

// Holds SDL's game controller support for a test, so devices outlive the
// objects under test.
struct ScopedControllers {
  ScopedControllers() : started(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
  ~ScopedControllers() {
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool started;
};

// The desktop game's wiring: while the host lives a coin's pulse reaches a
// pad plugged in after it started; afterwards nothing does.
TEST(GamepadRumble, TheDesktopHostSendsTriggersToGamepads) {
  ScopedPrefs prefs;
  VibratorManager::SetVibratorEnable(true);
  ScopedControllers controllers;
  std::string why;
  if (!NoRealJoysticks(why)) GTEST_SKIP() << why;
  auto host = std::make_unique<app::HapticsHost>();
  VirtualPad pad;
  ASSERT_TRUE(pad.Attached()) << SDL_GetError();
  VibratorManager::Trigger(0);
  EXPECT_EQ(pad.asked, (Motors{{10280, 10280}}));
  host.reset();
  pad.asked.clear();
  // Another strength: SDL passes a repeat of the running one to no device.
  VibratorManager::Trigger(3);
  EXPECT_TRUE(pad.asked.empty());
}

}  // namespace
