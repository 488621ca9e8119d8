// tracklayer play: the game in a window, with mouse or touch. Where no
// display can be opened it says so and plays the headless bot demo instead.

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/command.h"
#include "app/game_host.h"
#include "app/headless_run.h"
#include "app/option_parser.h"
#include "app/run_report.h"
#include "app/web_status.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/data/scene_loader.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/window/main_loop.h"
#include "platform/window/window.h"
#include "session/game_manager.h"

namespace app {

namespace {

const char* kUsage =
    "usage: tracklayer [play] [OPTIONS]\n"
    "\n"
    "Plays the game in a window. Tap or click to start, drag left and right to steer.\n"
    "\n"
    "options:\n"
    "  --size WxH          window size in pixels (default 540x960)\n"
    "  --fullscreen        start in fullscreen (F11 toggles it)\n"
    "  --prefs FILE        preference store (default: prefs.sqlite3 in the per-user data folder)\n"
    "  --data DIR          the assets folder (default: the game's own)\n"
    "  --level N           store N as the level number before the game starts\n"
    "  --seed N            seed of the random source (default: from the clock)\n"
    "  --frames N          quit after N frames\n"
    "  --screenshot FILE   write a PNG of the last frame\n"
    "  --report FILE|-     write the JSON report of the run at exit (as tracklayer sim)\n"
    "  --help              show this text\n";

// Frames run from the real clock; a long stall (a dragged window, a debugger)
// is taken as one capped frame by the engine's time step.
class FrameClock {
public:
  FrameClock() : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
  float Tick() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return static_cast<float>(dt);
  }
  // Where vsync does not hold the frame (a virtual display), wait out the
  // rest of a 60 Hz frame instead of spinning.
  void Pace() const {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
    const double rest = 1.0 / 60.0 - spent;
    if (rest > 0.002) SDL_Delay(static_cast<Uint32>((rest - 0.001) * 1000.0));
  }
  void Reset() { last_ = SDL_GetPerformanceCounter(); }

private:
  Uint64 last_;
  double frequency_;
};

// Everything a played frame touches, in one heap object (in the browser it
// outlives RunPlay, see main_loop.h). Members are built in order: the sound
// device opens before the scene loads, so sources that play on awake are heard.
struct PlaySession {
  PlaySession(std::unique_ptr<eng::Window> w, const std::string& audioDir, const GameOptions& game, bool withReport)
      : window(std::move(w)), audio(OpenSound(audioDir)), host(game), scene(host.GetScene()), renderer(scene),
        input(scene.GetInput()) {
    if (withReport) report.emplace(scene);
    PublishStatus(report ? &*report : nullptr);
  }
  ~PlaySession() {
    PublishStatus(nullptr);
    eng::SetAudioBackend(nullptr);
  }
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Sound is optional: without a device the game runs silently (one log line).
  static std::unique_ptr<eng::AudioBackend> OpenSound(const std::string& audioDir) {
    std::unique_ptr<eng::AudioBackend> backend = eng::OpenSdlMixerBackend(audioDir);
    eng::SetAudioBackend(backend.get());
    return backend;
  }

  // One frame; false once the game should stop.
  bool Frame() {
    input.BeginFrame();
    if (!window->PollEvents(input)) return false;
    if (input.GetKeyDown(eng::Key::F11)) window->ToggleFullscreen();
    if (window->Minimised()) {
      // Paused: no frame runs and game time stands still; the time scale is untouched.
      if (!eng::kBrowserPacesFrames) SDL_Delay(50);
      clock.Reset();
      return true;
    }
    scene.SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
    scene.Frame(clock.Tick());
    if (report) report->AfterFrame();
    renderer.Render(window->DrawableWidth(), window->DrawableHeight());
    ++frame;
    const bool last = frames && frame >= *frames;
    if (last && screenshot) eng::WriteScreenshotPng(*screenshot, window->DrawableWidth(), window->DrawableHeight());
    window->Swap();
    if (last) return false;
    if (!eng::kBrowserPacesFrames) clock.Pace();
    return true;
  }

  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::AudioBackend> audio;
  GameHost host;
  eng::Scene& scene;
  eng::SceneRenderer renderer;
  eng::Input& input;
  std::optional<RunReport> report;
  FrameClock clock;
  int frame = 0;
  std::optional<int> frames;
  std::optional<std::string> screenshot;
};

}  // namespace

int RunPlay(const Args& args) {
  OptionParser opts("play", args);
  if (opts.Flag("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  GameOptions game;
  const auto size = opts.Size("--size").value_or(std::make_pair(540, 960));
  const bool fullscreen = opts.Flag("--fullscreen");
  game.prefsPath = opts.Value("--prefs").value_or("");
  game.dataDir = opts.Value("--data").value_or("");
  if (auto level = opts.Int("--level", 1)) game.level = *level;
  const std::optional<int> seed = opts.Int("--seed", 0);
  game.seed = seed ? static_cast<std::uint64_t>(*seed) : SDL_GetPerformanceCounter();
  const std::optional<int> frames = opts.Int("--frames", 1);
  const std::optional<std::string> screenshot = opts.Value("--screenshot");
  const std::optional<std::string> reportPath = opts.Value("--report");
  opts.RejectRest();

  std::unique_ptr<eng::Window> window;
  try {
    eng::WindowOptions w;
    w.width = size.first;
    w.height = size.second;
    w.fullscreen = fullscreen;
    window = std::make_unique<eng::Window>(w);
  } catch (const eng::WindowError& e) {
    std::fprintf(stderr, "tracklayer: no display can be opened (%s); playing the headless bot demo instead\n", e.what());
    game.inMemoryPrefs = game.prefsPath.empty();
    GameHost host(game);
    HeadlessRun run;
    run.frames = frames.value_or(run.frames);
    run.bot = true;
    run.until = GameStateEnum::Finish;
    RunHeadless(host, run);
    return 0;
  }

  game.screenWidth = window->DrawableWidth();
  game.screenHeight = window->DrawableHeight();
  const std::string audioDir = (game.dataDir.empty() ? eng::AssetRoot() : game.dataDir) + "/audio";
  // The browser page reads the report as the game runs (web_status.h).
  auto play = std::make_unique<PlaySession>(std::move(window), audioDir, game,
                                            reportPath.has_value() || eng::kBrowserPacesFrames);
  play->frames = frames;
  play->screenshot = screenshot;
  if constexpr (eng::kBrowserPacesFrames) {
    // The browser calls the frames after RunPlay is gone: the session stays for good.
    eng::RunMainLoop([session = play.release()] { return session->Frame(); });
  } else {
    eng::RunMainLoop([&] { return play->Frame(); });
  }
  if (reportPath) play->report->Write(*reportPath);
  return 0;
}

}  // namespace app
