#pragma once
// Where the game's haptic pulses go while this object lives: on a phone the
// vibrator service through the Java bridge, in a browser the page's vibrator
// and gamepads, on the desktop every connected gamepad. Headless runs make
// none, so a trigger reaches no device there.

namespace app {

class HapticsHost {
public:
  HapticsHost();
  ~HapticsHost();
  HapticsHost(const HapticsHost&) = delete;
  HapticsHost& operator=(const HapticsHost&) = delete;
};

}  // namespace app
