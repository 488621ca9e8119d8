/*
 * Plays a pulse on every attached SDL game controller. Play first calls Refresh to drop unplugged
 * pads and open new ones, then counts those that accepted the rumble.
 */
#include "platform/window/gamepad_rumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

GamepadRumble::GamepadRumble() : ready_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

GamepadRumble::~GamepadRumble() {
  // Controllers are closed before the subsystem reference that keeps them usable is given up.
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadRumble::Refresh() {
  std::erase_if(controllers_, [](SDL_GameController* controller) {
    if (SDL_GameControllerGetAttached(controller)) return false;
    SDL_GameControllerClose(controller);
    return true;
  });
  const auto isOpen = [&](SDL_JoystickID id) {
    return std::any_of(controllers_.begin(), controllers_.end(), [&](SDL_GameController* controller) {
      // Matches by instance id, which stays with a connected device, whereas device indices shift
      // as pads come and go.
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id;
    });
  };
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i) || isOpen(SDL_JoystickGetDeviceInstanceID(i))) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(i)) controllers_.push_back(controller);
  }
}

int GamepadRumble::Play(const RumblePulse& pulse) {
  if (!ready_) return 0;
  Refresh();
  const float strength = std::clamp(pulse.strength, 0.0f, 1.0f);
  // Scales to SDL's 16-bit motor range: 1 gives 65535 and 0.5 rounds to 32768.
  const auto motor = static_cast<Uint16>(std::lround(strength * 0xFFFF));
  int played = 0;
  for (SDL_GameController* controller : controllers_)
    if (SDL_GameControllerRumble(controller, motor, motor, pulse.milliseconds) == 0) ++played;
  return played;
}

}  // namespace eng
