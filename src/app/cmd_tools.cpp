// tracklayer tools: the authoring tools that an editor would offer, on the
// command line: building fence walls into a level file, and running a
// component's named command on a loaded scene.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command.h"
#include "app/game_host.h"
#include "app/register_game.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/data/scene_loader.h"
#include "tools/context_commands.h"
#include "tools/fence_document.h"
#include "tools/file_replace.h"

namespace app {

namespace {

// Sorts the words after the subcommand into positional words and options with one shared parser,
// then lets the chosen subcommand refuse the options it has no use for. Fence builds new level
// text in a scratch scene and replaces the target file only after a trial load. RunCommand builds
// a whole GameHost, finds one component by object path and type name, and calls the named command
// on it. Bad input leaves as a UsageError for the caller to report.
const char* kToolsUsage =
    "usage: tracklayer tools fence LEVEL.json [--out FILE]\n"
    "       tracklayer tools run-command OBJECT COMPONENT COMMAND [--scene NAME|FILE] [--prefs FILE]\n"
    "\n"
    "fence        builds the walls of every FenceWall in the level template and writes the\n"
    "             template back (to --out FILE if given) with the walls as ordinary objects\n"
    "run-command  loads the scene (default tools) and runs the component's named command,\n"
    "             e.g. 'tools run-command ContextMemuDemo ContextMemuDemo Test'; OBJECT is a\n"
    "             path like Root/Child; the scene file is not changed. --prefs: the store the\n"
    "             scene reads (default: a fresh one in memory)\n";

// Positional words and "--name value" options of one subcommand.
struct Parsed {
  std::vector<std::string> words;
  std::optional<std::string> out, scene, prefs;
};

Parsed Parse(const Args& args) {
  Parsed p;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Points at the option's field, or is null for any other word. "a.json --out b.json" gives
    // words {a.json} and out b.json; a repeated option keeps the last value.
    std::optional<std::string>* slot = a == "--out" ? &p.out : a == "--scene" ? &p.scene : a == "--prefs" ? &p.prefs : nullptr;
    if (slot) {
      // Checked before the index moves on, so an option at the very end is reported instead of
      // read past the list.
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      *slot = args[++i];
    } else if (a.starts_with("--")) {
      throw UsageError{"unknown argument '" + a + "' (see 'tracklayer tools --help')"};
    } else {
      p.words.push_back(a);
    }
  }
  return p;
}

int Fence(const Parsed& p) {
  if (p.words.size() != 1) throw UsageError{"fence takes one level file"};
  // Parse accepts the options of both subcommands, so each one turns away the other's.
  if (p.scene || p.prefs) throw UsageError{"fence takes only --out"};
  RegisterAllComponents();
  // Resolved against the working directory, so finding the level does not depend on how later code
  // treats relative names.
  const std::string level = std::filesystem::absolute(p.words[0]).string();
  eng::Scene scene("Tools");
  const std::string text = BuildFenceWallText(scene, level);
  // Replaced only once the written file loads back as the game would load it.
  const std::string outPath = p.out.value_or(p.words[0]);
  ReplaceFileText(outPath, text, [&](const std::string& partial) {
    // A separate scene, so objects left from the build cannot mix with those of the trial load.
    eng::Scene check("Check");
    try {
      eng::LoadTemplate(check, partial);
    } catch (const eng::SceneLoadError& e) {
      // Rethrown with outPath, as the path in partial is not the one the user asked for.
      throw eng::SceneLoadError(outPath + ": the built level would not load back (" + e.what() + "); the file was not changed");
    }
  });
  return 0;
}

int RunCommand(const Parsed& p) {
  if (p.words.size() != 3) throw UsageError{"run-command takes OBJECT COMPONENT COMMAND"};
  if (p.out) throw UsageError{"run-command takes no --out"};
  const std::string& objectPath = p.words[0];
  const std::string& type = p.words[1];
  const std::string& name = p.words[2];
  GameOptions game;
  game.scene = SceneOptionPath(p.scene.value_or("tools"));
  game.prefsPath = p.prefs.value_or("");
  game.inMemoryPrefs = game.prefsPath.empty();
  GameHost host(game);
  // Has to follow the host's construction, because loading the scene may switch the log off.
  eng::log::SetEnabled(true);  // a command reports in the log, whatever the scene switched off
  eng::GameObject* object = host.GetScene().Find(objectPath);
  if (!object) throw UsageError{"no object '" + objectPath + "' in " + game.scene};
  eng::Component* component = nullptr;
  // Matches the exact type name and runs to the end, so the last of several equal components is
  // taken. The pointer does not own it; the object does.
  for (const auto& c : object->Components())
    if (c->TypeName() == type) component = c.get();
  if (!component) throw UsageError{"object '" + objectPath + "' has no " + type + " component"};
  const ContextCommand* command = FindContextCommand(type, name);
  if (!command) {
    // Lists the valid names for the message; the separator is skipped while known is empty, giving
    // "A, B".
    std::string known;
    for (const std::string& n : ContextCommandNames(type)) known += (known.empty() ? "" : ", ") + n;
    throw UsageError{type + " has no command '" + name + "'" + (known.empty() ? " (it offers none)" : " (it offers " + known + ")")};
  }
  (*command)(*component);
  return 0;
}

}  // namespace

int RunTools(const Args& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // With no arguments the help is an error: stderr and exit code 2. When asked for, it goes to
    // stdout with 0.
    std::fputs(kToolsUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string sub = args[0];
  // Runs before the tool name is checked, so "foo --x" complains about --x, not foo.
  const Parsed p = Parse(Args(args.begin() + 1, args.end()));
  if (sub == "fence") return Fence(p);
  if (sub == "run-command") return RunCommand(p);
  throw UsageError{"unknown tool '" + sub + "' (fence or run-command)"};
}

}  // namespace app
