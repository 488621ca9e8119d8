#pragma once
// The browser's vibrator: each haptic kind with the phone's patterns
// (AndroidTaptic), as navigator.vibrate takes them. The browser has no
// strengths, so they are dropped as on Android's duration-only calls; a
// waveform's leading delay becomes a zero-length first pulse. Gamepads get
// the desktop's one pulse per kind (GamepadPulse).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "feedback/vibrator_manager.h"
#include "platform/window/gamepad_rumble.h"

// Alternating vibration and pause in milliseconds, vibration first.
std::vector<std::uint32_t> BrowserVibrationPattern(HapticTypes type);
// An Android waveform (a delay first, then pulse, gap, pulse...) in that form.
std::vector<std::uint32_t> VibrateFromWaveform(std::span<const std::int64_t> waveform);

// Sends VibratorManager's pulses to `vibrate` and to `pads`.
using PatternVibrator = std::function<bool(std::span<const std::uint32_t>)>;
void InstallWebHaptics(PatternVibrator vibrate, std::shared_ptr<eng::Rumble> pads);
