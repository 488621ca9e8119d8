// tracklayer: the game and its tools in one executable.

#include <cstdio>
#include <exception>
#include <string>

#include "app/command.h"
#include "app/product.h"
#include "platform/core/load_context.h"
#include "platform/prefs/data_folder.h"

namespace {

// Goes to stdout when asked for with --help or -h, and to stderr after an unknown command.
const char* kUsage =
    "usage: tracklayer [COMMAND] [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  play          play the game in a window (the default)\n"
    "  sim           run the game headless and print a JSON report\n"
    "  prefs         read and write the preference store\n"
    "  bench-render  measure frame times of the renderer\n"
    "  tools         authoring tools: build fence walls, run a component's command\n"
    "  export-model  write a procedural prop as a glTF model file\n"
    "\n"
    "Run 'tracklayer COMMAND --help' for the options of a command.\n";

}  // namespace

// Exits with 2 for bad arguments, an unknown command or unreadable scene data, and with 1 for
// other standard exceptions; otherwise the command's own result is the exit code.
int main(int argc, char** argv) {
  // Set before dispatch, so a command has the name even before any GameHost sets it.
  eng::SetProductName(app::kProductName);
  app::Args args(argv + 1, argv + argc);
  std::string command = "play";
  // A first argument without a leading dash is the command and is removed from the list. Otherwise
  // play gets the whole list, so "tracklayer --frame-file out.json" plays with both words as its
  // arguments. Help is caught here only in first place; "sim --help" goes to RunSim.
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    command = args[0];
    args.erase(args.begin());
  } else if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The narrower handlers stand before std::exception, which would otherwise catch any type
  // derived from it and turn exit code 2 into 1.
  try {
    if (command == "play") return app::RunPlay(args);
    if (command == "sim") return app::RunSim(args);
    if (command == "prefs") return app::RunPrefs(args);
    if (command == "bench-render") return app::RunBenchRender(args);
    if (command == "tools") return app::RunTools(args);
    if (command == "export-model") return app::RunExportModel(args);
    std::fprintf(stderr, "tracklayer: unknown command '%s'\n%s", command.c_str(), kUsage);
    return 2;
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "tracklayer %s: %s\n", command.c_str(), e.message.c_str());
    return 2;
  } catch (const eng::SceneLoadError& e) {
    // Scene or level data that cannot be read is refused like a bad argument.
    std::fprintf(stderr, "tracklayer %s: %s\n", command.c_str(), e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tracklayer %s: error: %s\n", command.c_str(), e.what());
    return 1;
  }
}
