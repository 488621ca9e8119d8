#pragma once
// Keeps every game controller open while it is plugged in. SDL announces
// the controllers present at start and each one plugged in later with a
// device-added event, and each one pulled with a device-removed event, so
// start-up and hot-plugging are the same path. Which stick or button is
// which comes from SDL's controller mapping database (built in, plus any
// mappings named by SDL_GAMECONTROLLERCONFIG or SDL_GAMECONTROLLERCONFIG_FILE).

#include <map>

#include <SDL.h>

namespace eng {

class Gamepads {
public:
  // Without a controller subsystem (no joystick support) nothing is opened.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens or closes on SDL's controller device events; ignores the rest.
  void Handle(const SDL_Event& e);
  int Count() const { return static_cast<int>(open_.size()); }

private:
  bool ready_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace eng
