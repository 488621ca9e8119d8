#pragma once
// Who drives the frames, and what differs around them between a desktop
// window and a browser page. One file per platform implements it
// (main_loop_desktop.cpp, main_loop_browser.cpp); the build takes one.
//
//   RunMainLoop([session] { ...one frame...; return keepGoing; });
// On the desktop it loops until the frame function says stop. A browser page
// must hand every frame back to the browser, which calls us on its own display
// refresh: there RunMainLoop returns to nobody, and the caller's stack is
// reused by the frames that follow (emscripten unwinds it with a JavaScript
// exception). So in the browser the frame function must keep what it needs
// on the heap (own it, e.g. through a shared_ptr it captures), never refer
// to the caller's locals.

#include <functional>

#include "platform/core/target.h"

namespace eng {

// True where the browser paces the frames (vsync of the page): the caller
// neither waits out a frame nor sleeps while hidden.
inline constexpr bool kBrowserPacesFrames = kInBrowser;

void RunMainLoop(const std::function<bool()>& frame);

// A frame while the window is minimised: no game frame runs. The desktop
// sleeps a little between polls; the browser does not call a hidden page.
void IdleWhileHidden();
// Before a swap, spentSeconds after the last one: where vsync does not hold
// the frame (a virtual display), wait out the rest of a 60 Hz frame instead
// of spinning. The browser's frames are paced by the page.
void WaitOutFrame(double spentSeconds);
// Whether work may run on a second thread beside the main one (the browser
// page has one thread).
bool HasWorkerThreads();
// Whether the window's own framebuffer is multisampled (a browser canvas
// does it cheaply); elsewhere the game draws into a multisampled target.
bool WindowMultisamples();
// Whether the page reads the run's report as the game runs (web_status.h).
bool PageReadsStatus();
// A named moment of the start-up (the scene loaded, the window open): a
// performance mark in the browser, where the page's tests read where a
// start's time goes; on the desktop a line on stderr with the steady clock
// once PrintStartMarks(true) asked for it (play --start-marks), else nothing.
void MarkStart(const char* what);
void PrintStartMarks(bool on);

}  // namespace eng
