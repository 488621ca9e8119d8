// The desktop's main loop: frames run back to back on this thread, paced by
// vsync where the display has it and by a short sleep where it has not.

#include "platform/window/main_loop.h"

#include <SDL_timer.h>

#include <chrono>
#include <cstdio>

namespace eng {

void RunMainLoop(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

void IdleWhileHidden() { SDL_Delay(50); }

void WaitOutFrame(double spentSeconds) {
  const double rest = 1.0 / 60.0 - spentSeconds;
  if (rest > 0.002) SDL_Delay(static_cast<Uint32>((rest - 0.001) * 1000.0));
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
