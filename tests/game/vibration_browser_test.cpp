// The browser's vibrator: each haptic kind as navigator.vibrate's
// alternating pattern (the phone's timings, strengths dropped) plus one
// gamepad pulse, both behind the vibration switch.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "feedback/gamepad_haptics.h"
#include "feedback/web_haptics.h"
#include "platform/window/gamepad_rumble.h"
#include "prefs_fixture.h"

namespace {

using Pattern = std::vector<std::uint32_t>;

class RecordingRumble final : public eng::Rumble {
public:
  // Returns 1, as if one gamepad had played the pulse, so the code under test sees a connected
  // pad.
  int Play(const eng::RumblePulse& pulse) override {
    pulses.push_back(pulse);
    return 1;
  }
  std::vector<eng::RumblePulse> pulses;
};

class BrowserVibration : public ::testing::Test {
protected:
  // The vibration switch is static state that outlives a test, so each test turns it on first.
  void SetUp() override {
    VibratorManager::SetVibratorEnable(true);
    InstallWebHaptics(
        [this](std::span<const std::uint32_t> p) {
          // A span owns no data, so the numbers are copied to be compared after the call.
          patterns_.emplace_back(p.begin(), p.end());
          return true;
        },
        rumble_);
  }
  // The installed callback holds a raw `this`; left in place, a later trigger would write into a
  // destroyed fixture.
  void TearDown() override { VibratorManager::SetHaptics({}); }

  ScopedPrefs prefs_;
  std::vector<Pattern> patterns_;
  std::shared_ptr<RecordingRumble> rumble_ = std::make_shared<RecordingRumble>();
};

TEST_F(BrowserVibration, EveryKindPlaysThePhonePatternAndOneGamepadPulse) {
  struct Case {
    HapticTypes type;
    Pattern pattern;
  };
  const Case cases[] = {
      {HapticTypes::Selection, {20}},
      {HapticTypes::LightImpact, {20}},
      {HapticTypes::MediumImpact, {40}},
      {HapticTypes::HeavyImpact, {80}},
      // The waveforms without their leading 0 ms delay: pulse, gap, pulse...
      {HapticTypes::Success, {20, 20, 80}},
      {HapticTypes::Warning, {80, 20, 40}},
      {HapticTypes::Failure, {40, 20, 40, 20, 80, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    patterns_.clear();
    rumble_->pulses.clear();
    VibratorManager::Trigger(static_cast<int>(c.type));
    ASSERT_EQ(patterns_.size(), 1u);
    EXPECT_EQ(patterns_[0], c.pattern);
    ASSERT_EQ(rumble_->pulses.size(), 1u);
    // The expected pulse comes from GamepadPulse itself, so this checks the routing, not the
    // strengths.
    EXPECT_EQ(rumble_->pulses[0], GamepadPulse(c.type));
  }
}

TEST_F(BrowserVibration, NothingWhenSwitchedOffOrForAnUnknownLevel) {
  // 7 and -1 lie just outside the levels 0 to 6.
  VibratorManager::Trigger(7);
  VibratorManager::Trigger(-1);
  VibratorManager::SetVibratorEnable(false);
  VibratorManager::Trigger(0);
  EXPECT_TRUE(patterns_.empty());
  EXPECT_TRUE(rumble_->pulses.empty());
  VibratorManager::SetVibratorEnable(true);
  // Exactly one pattern shows that the switch caused the silence and that the blocked trigger was
  // not kept for later.
  VibratorManager::Trigger(0);
  EXPECT_EQ(patterns_.size(), 1u);
}

TEST(BrowserVibrationPattern, AWaveformsDelayBecomesAZeroPulseAndItsPause) {
  // Waveforms start with a wait but browser patterns with a pulse: wait 30, pulse 20, wait 10,
  // pulse 40 needs a 0 ms pulse in front.
  const std::int64_t delayed[] = {30, 20, 10, 40};
  EXPECT_EQ(VibrateFromWaveform(delayed), (Pattern{0, 30, 20, 10, 40}));
  const std::int64_t immediate[] = {0, 20, 10, 40};
  EXPECT_EQ(VibrateFromWaveform(immediate), (Pattern{20, 10, 40}));
  EXPECT_TRUE(VibrateFromWaveform({}).empty());
}

}  // namespace
