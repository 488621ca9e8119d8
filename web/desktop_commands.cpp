// The commands a browser page has no use for: it only plays. Simulations,
// renderer benchmarks, authoring tools and model export read and write
// files on a desktop and print reports there; left out, their code (and the
// libraries' parts only they reach, such as the glTF writer) is not in the
// download. Asked for anyway, they say so, as an unknown option would.

#include <string>

#include "app/command.h"

namespace app {
namespace {

[[noreturn]] void DesktopOnly(const char* command) {
  throw UsageError(std::string("'") + command + "' is not in the browser build (it only plays): run it on a desktop");
}

}  // namespace

int RunSim(const Args&) { DesktopOnly("sim"); }
int RunBenchRender(const Args&) { DesktopOnly("bench-render"); }
int RunTools(const Args&) { DesktopOnly("tools"); }
int RunExportModel(const Args&) { DesktopOnly("export-model"); }

}  // namespace app
