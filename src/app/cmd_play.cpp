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
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/data/scene_loader.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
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
    "  --msaa N            samples per pixel for smooth edges (default 4; 0: none)\n"
    "  --hard-shadows      one shadow tap a fragment instead of four (for slow machines)\n"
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
  // Both hold 60 frames a second at 540 x 960 on Mesa's software renderer
  // with its default threads (see bench-render in the README).
  const int msaa = opts.Int("--msaa", 0).value_or(4);
  const bool softShadows = !opts.Flag("--hard-shadows");
  opts.RejectRest();

  std::unique_ptr<eng::Window> window;
  try {
    eng::WindowOptions w;
    w.width = size.first;
    w.height = size.second;
    w.fullscreen = fullscreen;
    w.msaaSamples = msaa;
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
  // Sound is optional: without a device the game runs silently (one log
  // line). Opened before the scene loads, so sources that play on awake are heard.
  const std::string audioDir = (game.dataDir.empty() ? eng::AssetRoot() : game.dataDir) + "/audio";
  std::unique_ptr<eng::AudioBackend> audio = eng::OpenSdlMixerBackend(audioDir);
  eng::SetAudioBackend(audio.get());
  GameHost host(game);
  eng::Scene& scene = host.GetScene();

  eng::SceneRenderer renderer(scene, eng::SceneRendererOptions{.softShadows = softShadows});
  std::optional<RunReport> report;
  if (reportPath) report.emplace(scene);
  FrameClock clock;
  int frame = 0;
  eng::Input& input = scene.GetInput();
  for (;;) {
    input.BeginFrame();
    if (!window->PollEvents(input)) break;
    if (input.GetKeyDown(eng::Key::F11)) window->ToggleFullscreen();
    if (window->Minimised()) {
      // Paused: no frame runs and game time stands still; the time scale is untouched.
      SDL_Delay(50);
      clock.Reset();
      continue;
    }
    scene.SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
    scene.Frame(clock.Tick());
    if (report) report->AfterFrame();
    renderer.Render(window->DrawableWidth(), window->DrawableHeight());
    ++frame;
    const bool last = frames && frame >= *frames;
    if (last && screenshot) eng::WriteScreenshotPng(*screenshot, window->DrawableWidth(), window->DrawableHeight());
    window->Swap();
    if (last) break;
    clock.Pace();
  }
  if (report) report->Write(*reportPath);
  eng::SetAudioBackend(nullptr);
  return 0;
}

}  // namespace app
