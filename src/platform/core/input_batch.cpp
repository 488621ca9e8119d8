/*
 * Decides how many queued events one frame may take. EventsForOneFrame scans from the front, maps
 * each event to the control it touches, and stops before the first event that conflicts with what
 * earlier ones did. Its lists start empty on each call, so the caller is left to carry the
 * remaining events over to the next one.
 */
#include "platform/core/input_batch.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// One thing that goes down and up. The primary mouse button and finger 0 are
// one control, as Input keeps them.
struct Control {
  enum class Kind { None, Pointer, Finger, MouseButton, Key, PadButton } kind = Kind::None;
  int id = 0;
  bool operator==(const Control&) const = default;
};

Control ControlOf(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::MouseDown:
    case Type::MouseUp:
      // Mouse button 0 and finger 0 share one Pointer value, so a press by one and a release by
      // the other still conflict.
      return e.id == 0 ? Control{Control::Kind::Pointer, 0} : Control{Control::Kind::MouseButton, e.id};
    case Type::TouchDown:
    case Type::TouchUp:
    case Type::TouchMove:
      return e.id == 0 ? Control{Control::Kind::Pointer, 0} : Control{Control::Kind::Finger, e.id};
    case Type::KeyDown:
    case Type::KeyUp: return {Control::Kind::Key, static_cast<int>(e.key)};
    case Type::PadDown:
    case Type::PadUp: return {Control::Kind::PadButton, static_cast<int>(e.padButton)};
    // Mouse moves, stick motion, gamepad removal and focus loss have no single control; the scan
    // handles those that matter by type.
    default: return {};
  }
}

bool IsPress(InputEvent::Type t) {
  using Type = InputEvent::Type;
  return t == Type::MouseDown || t == Type::TouchDown || t == Type::KeyDown || t == Type::PadDown;
}

bool IsRelease(InputEvent::Type t) {
  using Type = InputEvent::Type;
  return t == Type::MouseUp || t == Type::TouchUp || t == Type::KeyUp || t == Type::PadUp;
}

}  // namespace

std::size_t EventsForOneFrame(std::span<const InputEvent> queued) {
  using Type = InputEvent::Type;
  std::vector<Control> pressed, released, moved;  // by the events taken so far
  bool mousePressed = false, mouseMoved = false, padPressed = false;
  for (std::size_t i = 0; i < queued.size(); ++i) {
    const InputEvent& e = queued[i];
    const Control c = ControlOf(e);
    auto in = [&c](const std::vector<Control>& list) { return std::find(list.begin(), list.end(), c) != list.end(); };
    bool splits = false;
    // A mouse move is recorded under Pointer, which matches only button 0; mouseMoved makes the
    // release of the other buttons split as well.
    if (IsRelease(e.type)) splits = in(pressed) || in(moved) || (e.type == Type::MouseUp && mouseMoved);
    else if (IsPress(e.type)) splits = in(released);
    else if (e.type == Type::MouseMove) splits = mousePressed;  // the pointer's place where it went down
    else if (e.type == Type::TouchMove) splits = in(pressed);
    else if (e.type == Type::FocusLost) splits = !pressed.empty();
    else if (e.type == Type::PadRemoved) splits = padPressed;
    // The index equals the number of events before the conflict. Down, move, up of one button
    // takes three frames: the move splits after the down, then the up splits after the move.
    if (splits) return std::max<std::size_t>(i, 1);
    if (IsPress(e.type)) {
      pressed.push_back(c);
      // Finger 0 counts as a mouse press because it also drives button 0.
      mousePressed = mousePressed || e.type == Type::MouseDown || (e.type == Type::TouchDown && e.id == 0);
      padPressed = padPressed || e.type == Type::PadDown;
    } else if (IsRelease(e.type)) {
      released.push_back(c);
    } else if (e.type == Type::MouseMove) {
      mouseMoved = true;
      moved.push_back({Control::Kind::Pointer, 0});
    } else if (e.type == Type::TouchMove) {
      moved.push_back(c);
    }
  }
  return queued.size();
}

}  // namespace eng
