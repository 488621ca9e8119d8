#pragma once
// Vibration in a browser page: the device's vibrator (navigator.vibrate,
// which Android browsers have) and the rumble of connected gamepads (each
// pad's vibrationActuator). SDL's browser joysticks cannot rumble, so this
// goes to the page directly. Outside the browser nothing vibrates here.

#include <cstdint>
#include <span>

#include "platform/window/gamepad_rumble.h"

namespace eng {

// Alternating milliseconds of vibration and pause, vibration first, as
// navigator.vibrate takes them. False where the page has no vibrator (or
// refused the pattern).
bool BrowserVibrate(std::span<const std::uint32_t> pattern);

// Every connected gamepad whose browser offers a vibration actuator.
class BrowserGamepadRumble final : public Rumble {
public:
  int Play(const RumblePulse& pulse) override;
};

}  // namespace eng
