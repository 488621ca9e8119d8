#include "platform/window/gamepads.h"

#include "platform/core/log.h"

namespace eng {

Gamepads::Gamepads() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) log::Info(std::string("no game controller support: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Handle(const SDL_Event& e) {
  if (!ready_) return;
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // For this event `which` is a device index; an instance id from then on.
    const int index = e.cdevice.which;
    if (!SDL_IsGameController(index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (open_.count(id)) return;  // announced at start and again by the hot-plug scan
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
      open_[id] = pad;
      log::Info(std::string("gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    }
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    const auto it = open_.find(e.cdevice.which);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
  }
}

}  // namespace eng
