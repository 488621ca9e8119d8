/*
 * Builds one rumble pulse per haptic kind from AndroidTaptic's durations and amplitudes, and
 * installs the hook through which VibratorManager's triggers reach the pads.
 */
#include "feedback/gamepad_haptics.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "feedback/android_taptic.h"

namespace {

constexpr float kFullAmplitude = 255.0f;

// Strength is the amplitude as a fraction of 255, so 51 gives 0.2.
eng::RumblePulse OneShot(std::int64_t milliseconds, std::int32_t amplitude) {
  return {static_cast<float>(amplitude) / kFullAmplitude, static_cast<std::uint32_t>(milliseconds)};
}

// Both spans need at least one entry. The leading delay is left out but gaps between pulses count:
// {0, 10, 20, 30} lasts 60 ms.
eng::RumblePulse Waveform(std::span<const std::int64_t> pattern, std::span<const std::int32_t> amplitudes) {
  const std::int64_t length = std::accumulate(pattern.begin() + 1, pattern.end(), std::int64_t{0});
  return OneShot(length, *std::max_element(amplitudes.begin(), amplitudes.end()));
}

}  // namespace

eng::RumblePulse GamepadPulse(HapticTypes type) {
  using T = AndroidTaptic;
  switch (type) {
    case HapticTypes::Selection:
    case HapticTypes::LightImpact: return OneShot(T::LightDuration, T::LightAmplitude);
    case HapticTypes::MediumImpact: return OneShot(T::MediumDuration, T::MediumAmplitude);
    case HapticTypes::HeavyImpact: return OneShot(T::HeavyDuration, T::HeavyAmplitude);
    case HapticTypes::Success: return Waveform(T::_successPattern, T::_successPatternAmplitude);
    case HapticTypes::Warning: return Waveform(T::_warningPattern, T::_warningPatternAmplitude);
    case HapticTypes::Failure: return Waveform(T::_failurePattern, T::_failurePatternAmplitude);
  }
  return {};
}

// The hook shares ownership of `rumble`, which must not be null, and replaces any hook set before.
void InstallGamepadHaptics(std::shared_ptr<eng::Rumble> rumble) {
  VibratorManager::SetHaptics([rumble = std::move(rumble)](HapticTypes type) { rumble->Play(GamepadPulse(type)); });
}
