#pragma once
// Who drives the frames:
//   RunMainLoop([session] { ...one frame...; return keepGoing; });
// On the desktop it loops until the frame function says stop. A browser page
// must hand every frame back to the browser, which calls us on its own display
// refresh: there RunMainLoop returns to nobody, and the caller's stack is
// reused by the frames that follow (emscripten unwinds it with a JavaScript
// exception). So in the browser the frame function must keep what it needs
// on the heap, never refer to the caller's locals.

#include <functional>

#include "platform/core/target.h"

namespace eng {

// True where the browser paces the frames (vsync of the page): the caller
// neither waits out a frame nor sleeps while hidden.
inline constexpr bool kBrowserPacesFrames = kInBrowser;

void RunMainLoop(const std::function<bool()>& frame);

}  // namespace eng
