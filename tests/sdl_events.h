#pragma once
// SDL events as the window would receive them, for tests of the input path.

#include <SDL.h>

inline SDL_Event SdlKey(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}
inline SDL_Event SdlPadButton(Uint32 type, int button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
inline SDL_Event SdlPadAxis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}
