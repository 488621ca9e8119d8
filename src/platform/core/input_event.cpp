/*
 * Replays a stored event by calling the matching Input method. Only the fields that its type uses
 * are read, and range checks are left to Input. Those methods notify the observer in turn, so an
 * applied event can be recorded again.
 */
#include "platform/core/input_event.h"

namespace eng {

void ApplyInputEvent(const InputEvent& e, Input& input) {
  // With no default label, compilers that check enum switches can warn when a new type lacks a
  // case.
  switch (e.type) {
    case InputEvent::Type::MouseDown: input.MouseDown(e.id, e.position); break;
    case InputEvent::Type::MouseUp: input.MouseUp(e.id, e.position); break;
    case InputEvent::Type::MouseMove: input.MouseMove(e.position); break;
    case InputEvent::Type::TouchDown: input.TouchDown(e.id, e.position); break;
    case InputEvent::Type::TouchMove: input.TouchMove(e.id, e.position); break;
    case InputEvent::Type::TouchUp: input.TouchUp(e.id, e.position); break;
    case InputEvent::Type::KeyDown: input.KeyDown(e.key); break;
    case InputEvent::Type::KeyUp: input.KeyUp(e.key); break;
    case InputEvent::Type::PadDown: input.PadButtonDown(e.padButton); break;
    case InputEvent::Type::PadUp: input.PadButtonUp(e.padButton); break;
    case InputEvent::Type::PadAxis: input.PadAxisMotion(e.padAxis, e.value); break;
    case InputEvent::Type::PadRemoved: input.PadRemoved(); break;
    case InputEvent::Type::FocusLost: input.Clear(); break;
  }
}

}  // namespace eng
