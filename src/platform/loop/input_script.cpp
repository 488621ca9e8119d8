/*
 * Plays a list of timed events into an Input. Each Apply call repeatedly picks the earliest event,
 * either the next written one or the next step of a running drag, and passes it to Feed until
 * nothing more is due. A drag is fed once as a press and then lives in drags_, where StepOf
 * computes its moves and release on demand. Since next_ and the drags only move forward, an event
 * is fed once, and Apply expects frame and time to rise from call to call.
 */
#include "platform/loop/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace eng {

void InputScript::Add(const ScriptedEvent& e) { events_.push_back(e); }

// Compares on the clock of a, so both events must use the same one; Apply and Parse call it only
// when the script has a single clock.
bool InputScript::Before(const ScriptedEvent& a, const ScriptedEvent& b) {
  return a.frame >= 0 ? a.frame < b.frame : a.time < b.time;
}

// A drag from frame 10 with 3 steps moves at frames 11, 12 and 13 and releases at 14. Timed by
// seconds, the release comes half a drag step after the last move, so it sorts behind it.
ScriptedEvent InputScript::StepOf(const ActiveDrag& d) {
  ScriptedEvent x = d.spec;
  const bool release = d.next > d.spec.steps;
  x.type = release ? ScriptedEvent::Type::Release : ScriptedEvent::Type::Move;
  if (x.frame >= 0) {
    x.frame += d.next;
  } else {
    x.time += release ? d.spec.duration + kDragStep * 0.5 : d.spec.duration * d.next / d.spec.steps;
  }
  x.position = release ? d.spec.to
                       : d.spec.position + (d.spec.to - d.spec.position) * (float(d.next) / float(d.spec.steps));
  return x;
}

void InputScript::Feed(Input& input, const ScriptedEvent& e) {
  const Vec2 at = e.atLastPointer ? lastPointer_ : e.position;
  switch (e.type) {
    case ScriptedEvent::Type::Press:
    case ScriptedEvent::Type::Drag:
      if (e.finger >= 0) input.TouchDown(e.finger, at);
      else input.MouseDown(e.button, at);
      lastPointer_ = at;
      break;
    case ScriptedEvent::Type::Move:
      if (e.finger >= 0) input.TouchMove(e.finger, at);
      else input.MouseMove(at);
      lastPointer_ = at;
      break;
    case ScriptedEvent::Type::Release:
      if (e.finger >= 0) input.TouchUp(e.finger, at);
      else input.MouseUp(e.button, at);
      break;
    case ScriptedEvent::Type::Key:
      input.KeyDown(e.key);
      break;
    case ScriptedEvent::Type::KeyUp:
      input.KeyUp(e.key);
      break;
    case ScriptedEvent::Type::PadPress: input.PadButtonDown(e.pad); break;
    case ScriptedEvent::Type::PadRelease: input.PadButtonUp(e.pad); break;
    case ScriptedEvent::Type::PadAxis: input.PadAxisMotion(e.axis, e.value); break;
    case ScriptedEvent::Type::PadGone: input.PadRemoved(); break;
    case ScriptedEvent::Type::Clear: input.Clear(); break;
    case ScriptedEvent::Type::Screen:
      screenWidth_ = e.width;
      screenHeight_ = e.height;
      break;
  }
}

void InputScript::Apply(Input& input, int frame, double time) {
  bool pressedThisFrame = false;
  for (;;) {
    // The next event: the earliest of the written ones and the drags under
    // way (ties go to what was written first); in written order with two clocks.
    ScriptedEvent e;
    ActiveDrag* drag = nullptr;
    size_t order = next_;
    // With two clocks the times can't be compared, so written events wait until the running drag
    // has released.
    const bool haveWritten = next_ < events_.size() && (sorted_ || drags_.empty());
    if (haveWritten) e = events_[next_];
    for (ActiveDrag& d : drags_) {
      const ScriptedEvent step = StepOf(d);
      if (!haveWritten && !drag) {
        e = step, drag = &d, order = d.order;
      } else if (Before(step, e) || (!Before(e, step) && d.order < order)) {
        e = step, drag = &d, order = d.order;
      }
      if (!sorted_) break;  // written order: only the drag at hand
    }
    if (!haveWritten && !drag) break;
    // The small tolerance keeps rounding in summed times from delaying an event by a frame.
    const bool due = e.frame >= 0 ? e.frame <= frame : e.time <= time + 1e-9;
    if (!due) break;
    // A press is held for at least one frame before its release is seen.
    // (Frame-timed events, recordings among them, apply exactly as written.)
    if (e.type == ScriptedEvent::Type::Release && pressedThisFrame && e.frame < 0) break;
    if (drag) {
      // The release is step steps + 1, so the drag is dropped once that has been taken. Erasing
      // before Feed is fine because e is a copy.
      if (++drag->next > drag->spec.steps + 1) drags_.erase(drags_.begin() + (drag - drags_.data()));
    } else {
      if (e.type == ScriptedEvent::Type::Drag) drags_.push_back(ActiveDrag{e, next_, 1});
      ++next_;
    }
    if (e.type == ScriptedEvent::Type::Press || e.type == ScriptedEvent::Type::Drag) pressedThisFrame = true;
    Feed(input, e);
  }
}

}  // namespace eng
