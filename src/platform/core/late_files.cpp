/*
 * Tracks whether asset files are still on their way and tells listeners once they are in. One flag
 * and one listener list serve all the functions here; in the browser the page's own flag is asked
 * first. The page reports completion through tracklayer_files_arrived, which runs
 * NoteFilesArrived.
 */
#include "platform/core/late_files.h"

#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Page helpers (web/pre.js, web/shell.html); EM_JS defines C functions, so
// they live outside any namespace.
EM_JS(int, js_files_coming, (), { return Module.tracklayerFilesComing ? 1 : 0; });
EM_JS(void, js_ask_for_late_files, (), { if (Module.loadLaterFilesNow) Module.loadLaterFilesNow(); });
EM_JS(void, js_show_load_screen, (int shown), { if (Module.showLoadScreen) Module.showLoadScreen(!!shown); });
#endif

namespace eng {

namespace {
bool gComing = false;
int gNextListener = 1;
// The list is built on first use, so a listener added during another file's static initialisation
// finds it ready.
std::vector<std::pair<int, std::function<void()>>>& Listeners() {
  static std::vector<std::pair<int, std::function<void()>>> listeners;
  return listeners;
}
}  // namespace

bool FilesStillComing() {
#ifdef __EMSCRIPTEN__
  if (js_files_coming() != 0) return true;
#endif
  return gComing;
}

void SetFilesStillComing(bool coming) { gComing = coming; }

void NoteFilesArrived() {
  gComing = false;
  // A copy: a listener may add or remove listeners.
  const auto listeners = Listeners();
  // A listener removed during this round is still called from the copy; one added now waits for
  // the next round.
  for (const auto& [id, listener] : listeners) listener();
}

int AddFilesArrivedListener(std::function<void()> listener) {
  Listeners().emplace_back(gNextListener, std::move(listener));
  return gNextListener++;
}

void RemoveFilesArrivedListener(int id) {
  auto& listeners = Listeners();
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void AskForLateFiles() {
#ifdef __EMSCRIPTEN__
  js_ask_for_late_files();
#endif
}

void ShowLoadScreen([[maybe_unused]] bool shown) {
#ifdef __EMSCRIPTEN__
  js_show_load_screen(shown ? 1 : 0);
#endif
}

}  // namespace eng

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void tracklayer_files_arrived() { eng::NoteFilesArrived(); }
#endif
