// Kept in its own file: only the window's event pump links against Input.
#include "platform/window/sdl_input.h"

namespace eng {

// Applies one translated event to the engine's Input; PollEvents calls it once for each event, in
// arrival order. Mouse ids are button numbers 0 to 2 and touch ids are finger slots 0 to 9. Pad
// events match no case here and leave the input unchanged.
void ApplyInputEvent(const InputEvent& e, Input& input) {
  switch (e.type) {
    case InputEvent::Type::MouseDown: input.MouseDown(e.id, e.position); break;
    case InputEvent::Type::MouseUp: input.MouseUp(e.id, e.position); break;
    case InputEvent::Type::MouseMove: input.MouseMove(e.position); break;
    case InputEvent::Type::TouchDown: input.TouchDown(e.id, e.position); break;
    case InputEvent::Type::TouchMove: input.TouchMove(e.id, e.position); break;
    case InputEvent::Type::TouchUp: input.TouchUp(e.id, e.position); break;
    case InputEvent::Type::KeyDown: input.KeyDown(e.key); break;
    case InputEvent::Type::KeyUp: input.KeyUp(e.key); break;
    case InputEvent::Type::FocusLost: input.Clear(); break;
  }
}

}  // namespace eng
