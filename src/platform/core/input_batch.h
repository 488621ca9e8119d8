#pragma once
// How much of the queued input one logic frame takes. The window polls once
// a displayed frame, and a slow frame can hold a press and its release, or
// a press and the drag after it. Fed together, the frame would see a key
// that was never held or a drag that starts where it ended; so a frame takes
// the events up to the first one that would undo or move on from a change an
// earlier one made, and the rest waits for the next frame. A tap shorter
// than a frame is then held for one frame, and a drag starts where the
// finger came down and moves before it lifts, however slow the frames.

#include <cstddef>
#include <span>

#include "platform/core/input_event.h"

namespace eng {

// The number of events from the front of `queued` for the next frame: all
// of them unless one of them releases (or presses again) a mouse button,
// finger, key or gamepad button that an earlier one pressed (or released),
// moves a pointer after it went down, lifts a pointer after it moved, or
// drops everything (focus lost, a gamepad pulled) after a press. Gamepad
// sticks never split a frame. At least one event is taken while any is
// queued.
std::size_t EventsForOneFrame(std::span<const InputEvent> queued);

}  // namespace eng
