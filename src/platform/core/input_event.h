#pragma once
// One change to the input state, as the window or a recording feeds it:
// the unit that ApplyInputEvent turns into Input calls and that recordings
// store. Knows nothing of SDL.

#include "platform/core/input.h"

namespace eng {

struct InputEvent {
  enum class Type {
    MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp,
    PadDown, PadUp, PadAxis, PadRemoved, FocusLost
  };
  Type type = Type::MouseMove;
  int id = 0;  // mouse button (0 primary, 1 secondary, 2 middle) or finger id
  Vec2 position{0.0f};
  Key key = Key::Unknown;
  PadButton padButton = PadButton::A;
  PadAxis padAxis = PadAxis::LeftX;
  float value = 0.0f;  // PadAxis: -1..1
};

// Applies the event to the input state.
void ApplyInputEvent(const InputEvent& e, Input& input);

}  // namespace eng
