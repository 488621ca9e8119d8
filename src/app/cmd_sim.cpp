// tracklayer sim: runs the game headless, with scripted input or the bot, and
// reports what happened as JSON.

#include <cstdio>
#include <optional>
#include <string>

#include "app/command.h"
#include "app/game_host.h"
#include "app/headless_run.h"
#include "app/option_parser.h"

namespace app {

namespace {

const char* kUsage =
    "usage: tracklayer sim [OPTIONS]\n"
    "\n"
    "Runs the main scene headless and writes a JSON report.\n"
    "\n"
    "options:\n"
    "  --prefs FILE      preference store to use (default: a fresh one in memory)\n"
    "  --data DIR        the assets folder (default: the game's own)\n"
    "  --level N         store N as the level number before the scene loads\n"
    "  --seed N          seed of the random source (default 0)\n"
    "  --input FILE      scripted pointer and key events (JSON)\n"
    "  --bot             play like a person: tap to start, then steer along the level's route\n"
    "  --frames N        run at most N frames (default 36000)\n"
    "  --until STATE     stop once the state is Ready, Playing, Failed, Completed or Finish\n"
    "  --dt SECONDS      frame time (default 1/60)\n"
    "  --report FILE|-   where the report goes (default -: standard output)\n"
    "  --help            show this text\n";

std::optional<GameStateEnum> StateByName(const std::string& name) {
  const auto& names = eng::EnumNames<GameStateEnum>::kNames;
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<GameStateEnum>(i);
  return std::nullopt;
}

}  // namespace

int RunSim(const Args& args) {
  OptionParser opts("sim", args);
  if (opts.Flag("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  GameOptions game;
  game.prefsPath = opts.Value("--prefs").value_or("");
  game.inMemoryPrefs = game.prefsPath.empty();
  game.dataDir = opts.Value("--data").value_or("");
  if (auto level = opts.Int("--level", 1)) game.level = *level;
  game.seed = static_cast<std::uint64_t>(opts.Int("--seed", 0).value_or(0));
  const std::optional<std::string> inputPath = opts.Value("--input");
  const bool bot = opts.Flag("--bot");
  const int frames = opts.Int("--frames", 0).value_or(36000);
  const std::optional<std::string> untilName = opts.Value("--until");
  const double dt = opts.Number("--dt", 1e-4, 1.0).value_or(1.0 / 60.0);
  const std::string reportPath = opts.Value("--report").value_or("-");
  opts.RejectRest();
  if (inputPath && bot) throw UsageError{"--input and --bot cannot be used together"};
  std::optional<GameStateEnum> until;
  if (untilName) {
    until = StateByName(*untilName);
    if (!until) throw UsageError{"--until takes Ready, Playing, Failed, Completed or Finish, not '" + *untilName + "'"};
  }

  std::optional<eng::InputScript> script;
  if (inputPath) {
    try {
      script = eng::InputScript::Load(*inputPath);
    } catch (const std::exception& e) {
      throw UsageError{e.what()};
    }
  }

  GameHost host(game);
  HeadlessRun run;
  run.frames = frames;
  run.frameSeconds = static_cast<float>(dt);
  run.bot = bot;
  run.script = script ? &*script : nullptr;
  run.until = until;
  run.reportPath = reportPath;
  RunHeadless(host, run);
  // A step that threw was logged and the run went on; the exit code keeps
  // it from passing unnoticed.
  return host.GetScene().StepErrorCount() > 0 ? kExitStepErrors : 0;
}

}  // namespace app
