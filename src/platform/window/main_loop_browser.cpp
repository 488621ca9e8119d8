// The browser's main loop: the page calls every frame on its animation
// frames, and the game's own thread never blocks.

#include "platform/window/main_loop.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>

// A page helper; EM_JS defines C functions, so it lives outside any namespace.
EM_JS(void, js_mark_start, (const char* what), {
  if (performance.mark) performance.mark('tracklayer-' + UTF8ToString(what));
});

namespace eng {

namespace {
double lastFrameMs = 0.0;  // the time the last frame function took

void BrowserFrame(void* arg) {
  const auto& frame = *static_cast<std::function<bool()>*>(arg);
  const double start = emscripten_get_now();
  // Nothing above this catches: what main() would print, the page shows.
  try {
    if (!frame()) emscripten_cancel_main_loop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tracklayer: error: %s\n", e.what());
    emscripten_cancel_main_loop();
  }
  lastFrameMs = emscripten_get_now() - start;
  static bool first = true;
  if (first) {
    first = false;
    // For start-time measurements in the page: its clock at the end of the first frame.
    // Then the page may fetch what the first frame did not need.
    EM_ASM({
      Module.firstFrameAt = performance.now();
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
    MarkStart("first-frame");
  }
}
}  // namespace

// For the page: milliseconds of our own work in the last frame (logic and
// draw calls), apart from the browser's compositing and waiting for vsync.
extern "C" EMSCRIPTEN_KEEPALIVE double tracklayer_frame_ms() { return lastFrameMs; }

void RunMainLoop(const std::function<bool()>& frame) {
  // A copy on the heap for as long as the page lives; 0 frames per second:
  // on the browser's animation frames. Does not return.
  auto* kept = new std::function<bool()>(frame);
  emscripten_set_main_loop_arg(BrowserFrame, kept, 0, 1);
}

void IdleWhileHidden() {}
void WaitOutFrame(double /*spentSeconds*/) {}
bool HasWorkerThreads() { return false; }
bool WindowMultisamples() { return true; }
bool PageReadsStatus() { return true; }
void MarkStart(const char* what) { js_mark_start(what); }
void PrintStartMarks(bool /*on*/) {}  // the page's marks are always there

}  // namespace eng
