#pragma once
// Turns SDL's input events into the engine's input events: mouse, touch,
// keys and game controllers, with positions in drawable pixels from the
// bottom-left corner.
// Kept apart from the window so it can be tested with hand-made events.

#include <array>
#include <cstdint>
#include <optional>

#include <SDL.h>

#include "platform/core/input_event.h"

namespace eng {

// The engine key for an SDL key code; Key::Unknown for keys the game does not use.
Key KeyFromSdl(SDL_Keycode code);

class SdlInputTranslator {
public:
  static constexpr int kMaxFingers = 10;

  // Window size in SDL's event coordinates and the drawable size in pixels
  // (they differ on high-density screens).
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // The input event carried by an SDL event, if any. Key repeats, events SDL
  // synthesised from the other device, and a finger beyond the tenth give none.
  std::optional<InputEvent> Translate(const SDL_Event& e);

private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromNormalised(float x, float y) const;
  // SDL finger ids are arbitrary 64-bit values; the engine numbers fingers
  // from 0 in the order they touched, reusing freed numbers.
  int FingerSlot(SDL_FingerID id, bool claim);

  int windowWidth_ = 1, windowHeight_ = 1;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  std::array<std::optional<SDL_FingerID>, kMaxFingers> fingers_{};
};

}  // namespace eng
