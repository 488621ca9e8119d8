// The desktop's main loop: frames run back to back on this thread, paced by
// vsync where the display has it and by a short sleep where it has not.

#include "platform/window/main_loop.h"

#include <SDL_timer.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace eng {

void RunMainLoop(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

void IdleWhileHidden() { SDL_Delay(50); }

void WaitOutFrame(double spentSeconds) {
  // To the microsecond, less a millisecond for a late wake-up and the
  // swap's start, so a loaded machine still shows the frame within 1/60 s.
  // (SDL_Delay's whole milliseconds woke anywhere from 1 to 2 ms early.)
  const double rest = 1.0 / 60.0 - 0.001 - spentSeconds;
  if (rest > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

bool HasWorkerThreads() { return true; }
bool WindowMultisamples() { return false; }
bool PageReadsStatus() { return false; }
namespace {
bool printMarks = false;
}  // namespace

void PrintStartMarks(bool on) { printMarks = on; }
void MarkStart(const char* what) {
  if (!printMarks) return;
  std::fprintf(stderr, "tracklayer: start mark %s at %.3f ms of the steady clock\n", what,
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace eng
