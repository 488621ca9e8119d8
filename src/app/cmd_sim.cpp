// tracklayer sim: runs the game headless, with scripted input or the bot, and
// reports what happened as JSON.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/command.h"
#include "app/data_digest.h"
#include "app/game_host.h"
#include "app/headless_run.h"
#include "app/option_parser.h"
#include "app/session_recording.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"

namespace app {

namespace {

// Turns the command line into a GameOptions for building the host and a HeadlessRun for driving
// it, then maps the outcome to an exit code. Conflicting options are refused before a recording is
// loaded, a sound device opened or the host built. A recording fills in what the flags leave open,
// once its data digest has been compared with the folder and scene about to run. The replay and
// the sound backend are declared before the host because it and the run use them until the end.
const char* kSimUsage =
    "usage: tracklayer sim [OPTIONS]\n"
    "\n"
    "Runs the main scene headless and writes a JSON report.\n"
    "\n"
    "options:\n"
    "  --prefs FILE      preference store to use (default: a fresh one in memory)\n"
    "  --data DIR        the assets folder (default: the game's own)\n"
    "  --level N         store N as the level number before the scene loads\n"
    "  --seed N          seed of the random source (default 0)\n"
    "  --input FILE      scripted input events (JSON), or a recording made by play --record;\n"
    "                    a recording of other level data exits 4 with a warning\n"
    "  --force           with --input: replay a recording of other level data anyway\n"
    "  --bot             play like a person: tap to start, then steer along the level's route\n"
    "  --levels N        with --bot: play N runs in a row, tapping Next level or Try again\n"
    "  --career N        with --bot: N runs from level 1 on a fresh store, buying the\n"
    "                    cheapest affordable upgrade card before each run\n"
    "  --shop            with --levels: buy as --career does, from the store's own state\n"
    "  --frames N        run at most N frames (default 36000; with --levels or --career, per run)\n"
    "  --until STATE     stop once the state is Ready, Playing, Failed, Completed or Finish\n"
    "  --dt SECONDS      frame time (default 1/60)\n"
    "  --audio           play the sound on the audio device, in real time (SDL_AUDIODRIVER=disk\n"
    "                    with SDL_DISKAUDIOFILE=FILE writes the mix to a file); exit 2 without one\n"
    "  --report FILE|-   where the report goes (default -: standard output)\n"
    "  --scene NAME|FILE run another scene (tools: the drawing tools; default main)\n"
    "  --help            show this text\n";

std::optional<GameStateEnum> StateByName(const std::string& name) {
  const auto& names = eng::EnumNames<GameStateEnum>::kNames;
  // The position in kNames is taken as the enum value, so the names must stand in enumerator
  // order, counting from 0 without gaps. The match is case-sensitive: "ready" gives nullopt.
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<GameStateEnum>(i);
  return std::nullopt;
}

}  // namespace

int RunSim(const Args& args) {
  OptionParser opts("sim", args);
  if (opts.Flag("--help")) {
    std::fputs(kSimUsage, stdout);
    return 0;
  }
  GameOptions game;
  game.prefsPath = opts.Value("--prefs").value_or("");
  // An empty path selects the store in memory, so --prefs "" acts as if the option were absent.
  game.inMemoryPrefs = game.prefsPath.empty();
  game.dataDir = opts.Value("--data").value_or("");
  // Stays unset without the flag, which the --career check below depends on.
  if (auto level = opts.Int("--level", 1)) game.level = *level;
  const std::optional<int> seed = opts.Int("--seed", 0);
  const std::optional<std::string> inputPath = opts.Value("--input");
  const bool bot = opts.Flag("--bot");
  const std::optional<int> frames = opts.Int("--frames", 0);
  const std::optional<std::string> untilName = opts.Value("--until");
  const double dt = opts.Number("--dt", 1e-4, 1.0).value_or(1.0 / 60.0);
  const std::string reportPath = opts.Value("--report").value_or("-");
  if (auto scene = opts.Value("--scene")) game.scene = SceneOptionPath(*scene);
  const std::optional<int> levels = opts.Int("--levels", 1);
  const std::optional<int> career = opts.Int("--career", 1);
  const bool audio = opts.Flag("--audio");
  const bool force = opts.Flag("--force");
  const bool shop = opts.Flag("--shop");
  // Must come after the last option is read; a new option belongs above this line.
  opts.RejectRest();
  // The checks chain: --shop needs --levels, which in turn needs --bot. As --levels excludes
  // --career, --shop cannot be combined with --career either.
  if (shop && !levels) throw UsageError{"--shop needs --levels"};
  if (inputPath && bot) throw UsageError{"--input and --bot cannot be used together"};
  if (levels && career) throw UsageError{"--levels and --career cannot be used together"};
  if ((levels || career) && !bot) throw UsageError{"--levels and --career need --bot"};
  if ((levels || career) && untilName) throw UsageError{"--until cannot be used with --levels or --career"};
  if (career && (!game.prefsPath.empty() || game.level)) throw UsageError{"--career starts from a fresh store: no --prefs or --level"};
  if (audio && (levels || career)) throw UsageError{"--audio plays one run: not with --levels or --career"};
  std::optional<GameStateEnum> until;
  if (untilName) {
    until = StateByName(*untilName);
    if (!until) throw UsageError{"--until takes Ready, Playing, Failed, Completed or Finish, not '" + *untilName + "'"};
  }

  std::optional<SessionReplay> replay = LoadReplayOption(inputPath);
  if (force && !replay) throw UsageError{"--force goes with --input"};
  // The digest covers the same folder and scene that the host will load, so --data and --scene
  // must be settled by now. Without a replay no files are read for it.
  if (replay && !ReplayFitsData(*replay, *inputPath, DataDigest(game.dataDir.empty() ? eng::AssetRoot() : game.dataDir, game.scene), force))
    return kExitOtherData;
  // A recording brings its seed, length, screen and start state; the flags win.
  game.seed = seed ? static_cast<std::uint64_t>(*seed) : replay ? replay->seed.value_or(0) : 0;
  if (replay && replay->screen) std::tie(game.screenWidth, game.screenHeight) = *replay->screen;
  // A store named with --prefs keeps its own contents; only the one in memory receives the
  // recorded start state. The lambda holds replay by reference, so replay must outlive the load.
  if (replay && game.inMemoryPrefs) game.beforeLoad = [&](eng::PreferenceStore& store) { replay->RestorePrefs(store); };

  // Opened before the scene loads, so sources that play on awake are heard.
  std::unique_ptr<eng::AudioBackend> sound;
  if (audio) {
    const std::string audioDir = (game.dataDir.empty() ? eng::AssetRoot() : game.dataDir) + "/audio";
    sound = eng::OpenSdlMixerBackend(audioDir);
    // Thrown as a usage error to give the exit code 2 that the help text promises.
    if (!sound) throw UsageError{"--audio: no audio device could be opened"};
    eng::SetAudioBackend(sound.get());
  }
  // Clears the global backend pointer on every way out, exceptions included. Locals are destroyed
  // in reverse order: first the host, with the backend still set, then this guard, then sound
  // itself. Moving the guard above sound would leave the pointer dangling for a moment.
  struct Unset {
    bool on;
    ~Unset() {
      if (on) eng::SetAudioBackend(nullptr);
    }
  } unset{audio};
  GameHost host(game);
  HeadlessRun run;
  // The flag wins, then the recording's length, then 36000 frames, which is ten minutes of game
  // time at 1/60 s.
  run.frames = frames.value_or(replay && replay->frames ? *replay->frames : 36000);
  run.frameSeconds = static_cast<float>(dt);
  run.bot = bot;
  // Points into replay, which is declared earlier and so outlives the run.
  run.script = replay ? &replay->script : nullptr;
  run.until = until;
  run.reportPath = reportPath;
  // At most one of the two is set, and 0 means neither.
  run.levels = levels.value_or(career.value_or(0));
  // Switches on buying: "--career 5" and "--levels 5 --shop" both give levels 5 with career true,
  // while "--levels 5" alone gives false.
  run.career = career.has_value() || shop;
  run.realTime = audio;
  RunHeadless(host, run);
  // A step that threw, or a save the disk refused, was logged and the run
  // went on; the exit code keeps it from passing unnoticed.
  const bool saveFailed = eng::Prefs().WriteFailureCount() > 0;
  // The condition groups as (step errors or failed save), so a refused save also exits with
  // kExitStepErrors.
  return host.GetScene().StepErrorCount() > 0 || saveFailed ? kExitStepErrors : 0;
}

}  // namespace app
