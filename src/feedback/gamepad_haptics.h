#pragma once
// The desktop's vibrator: each haptic kind as one short gamepad pulse with
// the phone's strength and length. A waveform becomes a single pulse at its
// strongest step, lasting from its first pulse to its end.

#include <memory>

#include "feedback/vibrator_manager.h"
#include "platform/window/gamepad_rumble.h"

eng::RumblePulse GamepadPulse(HapticTypes type);
// Sends VibratorManager's pulses to `rumble`.
void InstallGamepadHaptics(std::shared_ptr<eng::Rumble> rumble);
