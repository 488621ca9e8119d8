// The event pump lives apart from the window so that code which only draws
// (tests, benchmarks) does not pull in the input system.
#include <SDL.h>

#include "platform/core/input.h"
#include "platform/window/gamepads.h"
#include "platform/window/window.h"

namespace eng {

bool Window::PollEvents(Input& input) {
  std::vector<InputEvent> events;
  const bool open = PollEvents(events);
  for (const InputEvent& e : events) ApplyInputEvent(e, input);
  return open;
}

bool Window::PollEvents(std::vector<InputEvent>& events) {
  resized_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      quit_ = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          RefreshSizes();
          resized_ = true;
          break;
        // Hidden: a browser page whose tab or app went to the background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
      }
    }
    if (gamepads_) gamepads_->Handle(e);
    if (auto translated = translator_.Translate(e)) events.push_back(*translated);
  }
  // Some window systems change the size without an event (leaving
  // fullscreen without a window manager, say): compare once a frame.
  const int w = pixelWidth_, h = pixelHeight_;
  RefreshSizes();
  if (w != pixelWidth_ || h != pixelHeight_) resized_ = true;
  return !quit_;
}

}  // namespace eng
