/*
 * Turns mouse, touch, key and gamepad events into state that can be read for one frame. BeginFrame
 * has to run before a frame's events: it drops the previous frame's edges, while held flags, stick
 * values and the mouse position carry over. The public feed methods report an accepted event to
 * the observer before changing anything. Pointer events then go through private Set helpers that
 * do not notify, which keeps mouse button 0 and finger 0 in step.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/input_event.h"

namespace eng {

namespace {
// Names stand in the order of the Key enumerators, because lookups cast between index and
// enumerator. An enumerator added without a name still builds, but leaves the last entry an empty
// string.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Space", "Escape", "Return", "Left", "Right", "Up",
    "Down", "F11"};
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

template <class E, size_t N>
E FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  // Count equals the table's length, so the no-match result can't collide with a real index.
  return E::Count;
}
template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  const auto i = static_cast<size_t>(value);
  // The range check also covers Count, the value FromName gives for unmatched text.
  return i < names.size() ? names[i] : "Unknown";
}
}  // namespace

PadButton PadButtonFromName(std::string_view name) { return FromName<PadButton>(kPadButtonNames, name); }
std::string_view PadButtonName(PadButton button) { return NameOf(kPadButtonNames, button); }
PadAxis PadAxisFromName(std::string_view name) { return FromName<PadAxis>(kPadAxisNames, name); }
std::string_view PadAxisName(PadAxis axis) { return NameOf(kPadAxisNames, axis); }

void Input::Notify(const InputEvent& e) const {
  if (observer_) observer_(e);
}

Key KeyFromName(std::string_view name) {
  // Entry 0 is skipped because the text "Unknown" ends in the same result as a failed search.
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Unknown;
}

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "Unknown";
}

void Input::BeginFrame() {
  // Finished touches stayed listed so that the last frame could read them. They must go before the
  // loop below, which would turn them Stationary and keep them alive.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  // This reset comes before the endNextFrame_ loop, or it would overwrite the Ended phase set
  // there.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  // A finger that went down and up within one frame shows Began, then Ended.
  for (int id : endNextFrame_)
    if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
  endNextFrame_.clear();
  for (int b = 0; b < kMouseButtons; ++b) {
    down_[b] = false;
    up_[b] = false;
  }
  // Only the edge flags clear here; keysHeld_ and padHeld_ last until a release, a removal or
  // Clear.
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  std::fill(std::begin(padDown_), std::end(padDown_), false);
}

Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::SetTouchDown(int fingerId, Vec2 p) {
  // A finger id already listed restarts in place, so ids stay unique and FindTouch's first match
  // is the only one.
  if (Touch* t = FindTouch(fingerId)) {
    *t = Touch{fingerId, p, Vec2(0.0f), TouchPhase::Began};
    return;
  }
  touches_.push_back(Touch{fingerId, p, Vec2(0.0f), TouchPhase::Began});
}

void Input::SetTouchMove(int fingerId, Vec2 p) {
  Touch* t = FindTouch(fingerId);
  if (!t || t->phase == TouchPhase::Ended) return;
  // Deltas add up within a frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
  t->deltaPosition += p - t->position;
  t->position = p;
  // Began outranks Moved, so a finger that lands and drags in one frame still shows its start,
  // with the drag in deltaPosition.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::SetTouchUp(int fingerId, Vec2 p) {
  Touch* t = FindTouch(fingerId);
  if (!t) return;
  t->deltaPosition += p - t->position;
  t->position = p;
  // Ending the touch at once would hide Began from this frame's readers, so the id waits for
  // BeginFrame.
  if (t->phase == TouchPhase::Began)
    endNextFrame_.push_back(fingerId);
  else
    t->phase = TouchPhase::Ended;
}

void Input::SetButtonDown(int b, Vec2 p) {
  if (!Valid(b)) return;
  mouse_ = p;
  down_[b] = true;
  held_[b] = true;
}

void Input::SetButtonUp(int b, Vec2 p) {
  if (!Valid(b)) return;
  mouse_ = p;
  // A release without a press leaves no edge. After a press and release in one frame, down_ and
  // up_ are both true and held_ is false.
  if (held_[b]) up_[b] = true;
  held_[b] = false;
}

void Input::MouseMove(Vec2 position) {
  Notify({.type = InputEvent::Type::MouseMove, .position = position});
  mouse_ = position;
  // Touch 0 follows the mouse only while the primary button is held; plain hovering just updates
  // mouse_.
  if (held_[0]) SetTouchMove(0, position);
}

void Input::MouseDown(int button, Vec2 position) {
  if (Valid(button)) Notify({.type = InputEvent::Type::MouseDown, .id = button, .position = position});
  SetButtonDown(button, position);
  // Calling the helper rather than TouchDown means the observer gets one event for one press.
  if (button == 0) SetTouchDown(0, position);
}

void Input::MouseUp(int button, Vec2 position) {
  if (Valid(button)) Notify({.type = InputEvent::Type::MouseUp, .id = button, .position = position});
  SetButtonUp(button, position);
  if (button == 0) SetTouchUp(0, position);
}

void Input::TouchDown(int fingerId, Vec2 position) {
  Notify({.type = InputEvent::Type::TouchDown, .id = fingerId, .position = position});
  SetTouchDown(fingerId, position);
  if (fingerId == 0) SetButtonDown(0, position);
}

void Input::TouchMove(int fingerId, Vec2 position) {
  Notify({.type = InputEvent::Type::TouchMove, .id = fingerId, .position = position});
  SetTouchMove(fingerId, position);
  if (fingerId == 0) mouse_ = position;
}

void Input::TouchUp(int fingerId, Vec2 position) {
  Notify({.type = InputEvent::Type::TouchUp, .id = fingerId, .position = position});
  SetTouchUp(fingerId, position);
  if (fingerId == 0) SetButtonUp(0, position);
}

void Input::KeyDown(Key k) {
  const auto i = static_cast<size_t>(k);
  // Index 0 is Key::Unknown; it is dropped before Notify, so the observer doesn't see it either.
  if (i == 0 || i >= static_cast<size_t>(Key::Count)) return;
  Notify({.type = InputEvent::Type::KeyDown, .key = k});
  // Repeated KeyDown calls for a key already held produce no new edge.
  if (!keysHeld_[i]) keysDown_[i] = true;
  keysHeld_[i] = true;
}

void Input::KeyUp(Key k) {
  const auto i = static_cast<size_t>(k);
  if (i == 0 || i >= static_cast<size_t>(Key::Count)) return;
  Notify({.type = InputEvent::Type::KeyUp, .key = k});
  keysHeld_[i] = false;
}

void Input::PadButtonDown(PadButton b) {
  const auto i = static_cast<size_t>(b);
  // Unlike keys, index 0 is a real button here (A), so only the upper bound is checked.
  if (i >= static_cast<size_t>(PadButton::Count)) return;
  Notify({.type = InputEvent::Type::PadDown, .padButton = b});
  if (!padHeld_[i]) padDown_[i] = true;
  padHeld_[i] = true;
}

void Input::PadButtonUp(PadButton b) {
  const auto i = static_cast<size_t>(b);
  if (i >= static_cast<size_t>(PadButton::Count)) return;
  Notify({.type = InputEvent::Type::PadUp, .padButton = b});
  padHeld_[i] = false;
}

void Input::PadAxisMotion(PadAxis a, float value) {
  const auto i = static_cast<size_t>(a);
  // NaN has to be refused before the clamp, which would let it through.
  if (i >= static_cast<size_t>(PadAxis::Count) || !std::isfinite(value)) return;
  value = std::clamp(value, -1.0f, 1.0f);
  // The observer receives the clamped value, the same one that is stored.
  Notify({.type = InputEvent::Type::PadAxis, .padAxis = a, .value = value});
  padAxes_[i] = value;
}

void Input::PadRemoved() {
  Notify({.type = InputEvent::Type::PadRemoved});
  // padDown_ is left alone, so a press from this frame stays readable until BeginFrame.
  std::fill(std::begin(padHeld_), std::end(padHeld_), false);
  std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
}

void Input::Clear() {
  Notify({.type = InputEvent::Type::FocusLost});
  // Canceled touches remain listed for the current frame and are removed by the next BeginFrame.
  for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
  for (int b = 0; b < kMouseButtons; ++b) {
    // Held mouse buttons get a release edge; keys and gamepad buttons have none and simply stop
    // being held.
    if (held_[b]) up_[b] = true;
    held_[b] = false;
  }
  std::fill(std::begin(keysHeld_), std::end(keysHeld_), false);
  std::fill(std::begin(padHeld_), std::end(padHeld_), false);
  std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
}

}  // namespace eng
