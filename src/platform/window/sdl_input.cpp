/*
 * Converts one SDL event at a time into at most one engine event. Translate picks the case,
 * FromWindow and FromNormalised bring mouse and touch positions into the same bottom-left pixel
 * space, and FingerSlot gives each finger a small stable number. The sizes and the finger table
 * are the only state kept between events, so SetSizes has to run before the first pointer event
 * and again after each resize.
 */
#include "platform/window/sdl_input.h"

#include <algorithm>

namespace eng {

// The engine's gamepad names follow SDL's numbering, so events convert by value.
static_assert(static_cast<int>(PadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

Key KeyFromSdl(SDL_Keycode code) {
  // Letters convert by offset: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. This needs the
  // letters in Key to stay contiguous and in alphabetical order.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_F11: return Key::F11;
    default: return Key::Unknown;
  }
}

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // At least 1 for each size: the window sizes are divisors in FromWindow, and a pixel size of 0
  // would put the last row or column at -1.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

Vec2 SdlInputTranslator::FromWindow(float x, float y) const {
  // With a 540x960 window on a 1080x1920 drawable both scales are 2, so a click at y 0 lands on
  // row 1919 and one at y 959 on row 1.
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  // SDL counts rows from the top; the engine from the bottom. The top row
  // of pixels is pixelHeight - 1.
  return Vec2(x * sx, static_cast<float>(pixelHeight_ - 1) - y * sy);
}

Vec2 SdlInputTranslator::FromNormalised(float x, float y) const {
  // Touch positions come as fractions of the window, so the window size plays no part. With 1920
  // rows, y 0 gives 1919 and y 1 gives 0; the clamp keeps a touch reported just outside on the
  // edge pixel.
  const float w = static_cast<float>(pixelWidth_ - 1), h = static_cast<float>(pixelHeight_ - 1);
  return Vec2(std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h);
}

int SdlInputTranslator::FingerSlot(SDL_FingerID id, bool claim) {
  // The whole table is searched before a slot is claimed. After finger 0 lifts, finger 1 still has
  // to find its own slot rather than take the free one below it.
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingers_[static_cast<size_t>(i)] == id) return i;
  // A move or lift of a finger without a slot ends here, so such events cannot occupy one.
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingers_[static_cast<size_t>(i)]) {
      fingers_[static_cast<size_t>(i)] = id;
      return i;
    }
  // All ten slots are taken: the finger gets none, and its later moves are dropped as well.
  return -1;
}

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& e) {
  InputEvent out;
  auto Button = [](Uint8 b) {
    switch (b) {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      // Side buttons and others have no engine number; the caller drops the event on a negative
      // result.
      default: return -1;
    }
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // a touch SDL turned into a click
      const int b = Button(e.button.button);
      if (b < 0) return std::nullopt;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      out.id = b;
      out.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return out;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.type = InputEvent::Type::MouseMove;
      out.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return out;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // a click SDL turned into a touch
      // Only a touch down may claim a slot; moves and lifts must find the one claimed earlier.
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return std::nullopt;
      out.id = slot;
      out.position = FromNormalised(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        out.type = InputEvent::Type::TouchDown;
      } else if (e.type == SDL_FINGERMOTION) {
        out.type = InputEvent::Type::TouchMove;
      } else {
        out.type = InputEvent::Type::TouchUp;
        // Freed only after the slot number went into out.id, so the TouchUp still names its finger
        // while the next new touch can reuse the number.
        fingers_[static_cast<size_t>(slot)].reset();
      }
      return out;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL send further key-downs; only the first press goes through.
      if (e.key.repeat) return std::nullopt;
      out.key = KeyFromSdl(e.key.keysym.sym);
      if (out.key == Key::Unknown) return std::nullopt;
      out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      return out;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The buttons past the d-pad (paddles, touchpad...) are not used.
      if (e.cbutton.button >= static_cast<int>(PadButton::Count)) return std::nullopt;
      out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
      out.padButton = static_cast<PadButton>(e.cbutton.button);
      return out;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= static_cast<int>(PadAxis::Count)) return std::nullopt;
      out.type = InputEvent::Type::PadAxis;
      out.padAxis = static_cast<PadAxis>(e.caxis.axis);
      // SDL's range is lopsided: -32768 / 32767 falls just below -1, which the clamp cuts off.
      out.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // SDL's sticks count y downwards; the engine's up.
      if (out.padAxis == PadAxis::LeftY || out.padAxis == PadAxis::RightY) out.value = -out.value;
      return out;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      out.type = InputEvent::Type::PadRemoved;
      return out;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Lifts may not reach a window without focus, and a slot left taken would be lost to later
        // touches. A finger still down afterwards has no slot, so its moves are ignored until it
        // touches again.
        fingers_.fill(std::nullopt);
        out.type = InputEvent::Type::FocusLost;
        return out;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace eng
