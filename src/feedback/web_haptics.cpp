/*
 * Translates haptic kinds into browser vibration patterns and installs a hook that feeds both the
 * browser and the gamepads. Impacts become a single duration, while the other patterned kinds go
 * through VibrateFromWaveform.
 */
#include "feedback/web_haptics.h"

#include <algorithm>

#include "feedback/android_taptic.h"
#include "feedback/gamepad_haptics.h"

namespace {

// Negative values become 0 first, since a direct cast to unsigned would wrap to a huge duration.
std::uint32_t Ms(std::int64_t v) { return static_cast<std::uint32_t>(std::max<std::int64_t>(v, 0)); }

}  // namespace

std::vector<std::uint32_t> VibrateFromWaveform(std::span<const std::int64_t> waveform) {
  std::vector<std::uint32_t> out;
  if (waveform.empty()) return out;
  // The longest result has one entry more than the input, when the leading delay turns into two.
  out.reserve(waveform.size() + 1);
  // A delay before the first pulse is a pause after a pulse of no length.
  if (waveform.front() > 0) {
    out.push_back(0);
    out.push_back(Ms(waveform.front()));
  }
  // Entry 0 is already handled above. {0, 10, 20} becomes {10, 20}, and {5, 10, 20} becomes {0, 5,
  // 10, 20}, so pulses stay at even positions.
  for (std::size_t i = 1; i < waveform.size(); ++i) out.push_back(Ms(waveform[i]));
  return out;
}

std::vector<std::uint32_t> BrowserVibrationPattern(HapticTypes type) {
  using T = AndroidTaptic;
  switch (type) {
    case HapticTypes::Selection:
    case HapticTypes::LightImpact: return {Ms(T::LightDuration)};
    case HapticTypes::MediumImpact: return {Ms(T::MediumDuration)};
    case HapticTypes::HeavyImpact: return {Ms(T::HeavyDuration)};
    case HapticTypes::Success: return VibrateFromWaveform(T::_successPattern);
    case HapticTypes::Warning: return VibrateFromWaveform(T::_warningPattern);
    case HapticTypes::Failure: return VibrateFromWaveform(T::_failurePattern);
  }
  return {};
}

// Either target may be empty and is then skipped. The pattern is a temporary that ends with the
// call, so `vibrate` must not keep the span.
void InstallWebHaptics(PatternVibrator vibrate, std::shared_ptr<eng::Rumble> pads) {
  VibratorManager::SetHaptics([vibrate = std::move(vibrate), pads = std::move(pads)](HapticTypes type) {
    if (vibrate) vibrate(BrowserVibrationPattern(type));
    if (pads) pads->Play(GamepadPulse(type));
  });
}
