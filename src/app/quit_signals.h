#pragma once
// A played session ends on a hang-up (the terminal closed, a session
// logged out), a terminate or an interrupt the way it ends when the window
// closes: the frame loop stops at the next frame and the report and the
// recording are written. The handlers only raise a flag.

namespace app {

// Installs the handlers for SIGHUP, SIGTERM and SIGINT (replacing SDL's,
// which know only the last two).
void CatchQuitSignals();
// Whether one of them has arrived since CatchQuitSignals.
bool QuitSignalled();

}  // namespace app
