#pragma once
// Rumble on the desktop: every connected gamepad is a vibrator. Opens the
// controllers through SDL's game controller API on each pulse (SDL counts
// opens, so the input side may hold the same controllers), which also picks
// up pads plugged in or pulled out since the last pulse. No gamepad, no pulse.

#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace eng {

// Both motors at `strength` (0..1) for `milliseconds`.
struct RumblePulse {
  float strength = 0;
  std::uint32_t milliseconds = 0;
  bool operator==(const RumblePulse&) const = default;
};

// Where pulses go; tests record them.
class Rumble {
public:
  virtual ~Rumble() = default;
  // Returns how many devices took the pulse.
  virtual int Play(const RumblePulse& pulse) = 0;
};

class GamepadRumble final : public Rumble {
public:
  // Starts SDL's game controller subsystem (counted, like every SDL
  // subsystem); without it no pulse is played.
  GamepadRumble();
  ~GamepadRumble() override;
  GamepadRumble(const GamepadRumble&) = delete;
  GamepadRumble& operator=(const GamepadRumble&) = delete;

  int Play(const RumblePulse& pulse) override;

private:
  void Refresh();

  bool ready_ = false;
  std::vector<_SDL_GameController*> controllers_;
};

}  // namespace eng
