#include "app/web_status.h"

#include <string>

#include "app/run_report.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {
const RunReport* published = nullptr;
}  // namespace

void PublishStatus(const RunReport* report) { published = report; }

#ifdef __EMSCRIPTEN__
// The text lives until the next call; JavaScript copies it at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tracklayer_status() {
  static std::string text;
  text = published ? published->Text() : "null";
  return text.c_str();
}
#endif

}  // namespace app
