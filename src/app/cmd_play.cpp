// tracklayer play: the game in a window, with mouse, touch, keyboard or
// gamepad. Where no display can be opened it says so and plays the headless
// bot demo instead.
//
// The game's logic steps at a fixed 1/60 s whatever the display's rate: real
// time accumulates and whole logic frames run, then one picture is drawn. So
// a session is a sequence of logic frames with the input fed before each,
// which --record writes down and --input feeds again, to the same result.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/command.h"
#include "app/frame_file.h"
#include "app/game_host.h"
#include "app/haptics_host.h"
#include "app/headless_run.h"
#include "app/live_input.h"
#include "app/option_parser.h"
#include "app/register_game.h"
#include "app/run_report.h"
#include "app/session_recording.h"
#include "app/web_status.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/data/scene_loader.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/icon_atlas.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen_capture.h"
#include "platform/render/screenshot.h"
#include "platform/window/main_loop.h"
#include "platform/window/window.h"
#include "session/game_manager.h"

namespace app {

namespace {

const char* kUsage =
    "usage: tracklayer [play] [OPTIONS]\n"
    "\n"
    "Plays the game in a window. Tap, click or press Enter to start; drag, or hold the arrow keys\n"
    "or a gamepad's stick or d-pad, to steer.\n"
    "\n"
    "options:\n"
    "  --size WxH          window size in pixels (default 540x960)\n"
    "  --fullscreen        start in fullscreen (F11 toggles it)\n"
    "  --prefs FILE        preference store (default: prefs.sqlite3 in the per-user data folder)\n"
    "  --data DIR          the assets folder (default: the game's own)\n"
    "  --level N           store N as the level number before the game starts\n"
    "  --seed N            seed of the random source (default: from the clock)\n"
    "  --frames N          quit after N frames\n"
    "  --record FILE       write the session's input as a script that replays it\n"
    "  --input FILE        replay a recorded session (or any input script) instead of live input\n"
    "  --bot               the bot plays, as sim --bot; a touch, click or key takes over\n"
    "  --screenshot FILE   write a PNG of the last frame\n"
    "  --msaa N            samples per pixel for smooth edges, from the second frame on\n"
    "                      (default 4 with four or more cores, else 0: none)\n"
    "  --hard-shadows      one shadow tap a fragment instead of four (for slow machines)\n"
    "  --report FILE|-     write the JSON report of the run at exit (as tracklayer sim)\n"
    "  --first-swap-clock  print the steady clock at the first swap (for start-time measurements)\n"
    "  --frame-file FILE   after each picture, write the logic frame reached and the input fed so far\n"
    "  --scene NAME|FILE   play another scene (tools: the drawing tools; default main)\n"
    "  --dev               developer keys: D erases the store, Space pauses, A resumes,\n"
    "                      middle button screenshots, G gizmos; a frame-rate label\n"
    "  --help              show this text\n";

constexpr float kLogicFrame = 1.0f / 60.0f;
// After a stall (a dragged window, a debugger) at most this many logic frames
// catch up at once; the rest of the stall is dropped and the game slows down.
constexpr int kMaxCatchUp = 5;

// The real clock between displayed frames.
class FrameClock {
public:
  FrameClock() : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
  double Tick() {
    const Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    // A 60 Hz display's frames jitter around 1/60 s; taken as exactly that,
    // each one runs one logic frame rather than now none, now two.
    if (std::abs(dt - kLogicFrame) < 0.002) dt = kLogicFrame;
    return dt;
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

// Everything the played frames touch, in one heap object: in the browser the
// frames run after RunPlay has returned to nobody (see main_loop.h).
struct PlaySession {
  // One displayed frame: the logic frames due, then the picture. False once
  // the game should stop.
  bool Frame() {
    std::vector<eng::InputEvent>& pending = live->Pending();
    const size_t before = pending.size();
    if (!window->PollEvents(pending)) return false;
    for (size_t i = before; i < pending.size(); ++i)
      if (pending[i].type == eng::InputEvent::Type::KeyDown && pending[i].key == eng::Key::F11) window->ToggleFullscreen();
    if (window->Minimised()) {
      // Paused: no frame runs and game time stands still; the time scale is untouched.
      if (!eng::kBrowserPacesFrames) SDL_Delay(50);
      clock.Reset();
      return true;
    }
    due = std::min(due + clock.Tick(), static_cast<double>(kMaxCatchUp * kLogicFrame));
    bool last = false;
    while (due >= kLogicFrame - 1e-6 && !last) {
      logic->Step();
      if (report) report->AfterFrame();
      due -= kLogicFrame;
      last = frames && ++frame >= *frames;
    }
    if (frameFile) frameFile->Write(host->GetScene().GetTime().FrameCount(), live->Fed());
    const int width = window->DrawableWidth(), height = window->DrawableHeight();
    const GLuint target = MultisampledFramebuffer(width, height);
    renderer->Render(width, height, target);
    if (target) msaaTarget->Resolve(0);
    // Screenshots asked for during the frame, of the frame just drawn.
    if (auto* capture = host->GetScene().FindSystem<eng::ScreenCapture>())
      capture->WritePending(width, height);
    if (last && screenshot) eng::WriteScreenshotPng(*screenshot, width, height);
    window->Swap();
    if (!shownOne) {
      shownOne = true;
      // For start-time measurements: the steady clock (CLOCK_MONOTONIC) at
      // the first picture, against the clock read when the process was started.
      if (printFirstSwap)
        std::fprintf(stderr, "tracklayer: first swap at %.3f ms of the steady clock\n",
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
    }
    if (last) return false;
    if (!eng::kBrowserPacesFrames) clock.Pace();
    return true;
  }

  // The multisampled frame to draw into, or 0 for the window itself. The
  // target comes up after the first frame, which is drawn straight into the
  // window: the software renderer builds its multisampled drawing code then,
  // tens of milliseconds the first picture does not wait for.
  GLuint MultisampledFramebuffer(int width, int height) {
    if (msaaSamples <= 0 || !shownOne || width <= 0 || height <= 0) return 0;
    if (!msaaTarget || msaaTarget->Width() != width || msaaTarget->Height() != height) {
      msaaTarget.reset();
      try {
        msaaTarget.emplace(width, height, msaaSamples);
        if (msaaTarget->Samples() == 0) throw std::runtime_error("the driver offers none");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tracklayer: no multisampling (%s); edges stay hard\n", e.what());
        msaaTarget.reset();
        msaaSamples = 0;
        return 0;
      }
    }
    return msaaTarget->Framebuffer();
  }

  // Declared so that they go in reverse of what they need: the window last
  // but the display, after the scene and the sound.
  std::optional<eng::Display> display;
  std::unique_ptr<eng::Window> window;
  std::optional<SessionReplay> replay;
  std::unique_ptr<eng::AudioBackend> audio;
  std::optional<HapticsHost> haptics;
  std::unique_ptr<GameHost> host;
  std::optional<eng::SceneRenderer> renderer;
  std::optional<eng::RenderTarget> msaaTarget;
  int msaaSamples = 0;
  bool shownOne = false;  // a frame has been drawn and shown
  bool printFirstSwap = false;
  std::optional<RunReport> report;
  std::optional<SessionRecorder> recorder;
  std::optional<LiveInput> live;
  std::optional<eng::HeadlessLoop> logic;
  FrameClock clock;
  double due = kLogicFrame;  // the first picture shows the first frame
  int frame = 0;
  std::optional<int> frames;
  std::optional<std::string> screenshot;
  std::optional<FrameFile> frameFile;
};

}  // namespace

int RunPlay(const Args& args) {
  OptionParser opts("play", args);
  if (opts.Flag("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  GameOptions game;
  std::optional<std::pair<int, int>> size = opts.Size("--size");
  const bool fullscreen = opts.Flag("--fullscreen");
  game.prefsPath = opts.Value("--prefs").value_or("");
  game.dataDir = opts.Value("--data").value_or("");
  if (auto level = opts.Int("--level", 1)) game.level = *level;
  const std::optional<int> seed = opts.Int("--seed", 0);
  std::optional<int> frames = opts.Int("--frames", 1);
  const std::optional<std::string> screenshot = opts.Value("--screenshot");
  const std::optional<std::string> reportPath = opts.Value("--report");
  const std::optional<std::string> recordPath = opts.Value("--record");
  const std::optional<std::string> inputPath = opts.Value("--input");
  const bool useBot = opts.Flag("--bot");
  const bool printFirstSwap = opts.Flag("--first-swap-clock");
  const std::optional<std::string> frameFilePath = opts.Value("--frame-file");
  if (auto scene = opts.Value("--scene")) game.scene = SceneOptionPath(*scene);
  game.devTools = opts.Flag("--dev");
  // Soft shadows hold 60 frames a second at 540 x 960 on Mesa's software
  // renderer even with two threads; four samples only with four or more
  // cores (a third of a 2-core frame), so there edges stay hard unless asked.
  const int msaa = opts.Int("--msaa", 0).value_or(SDL_GetCPUCount() >= 4 ? 4 : 0);
  const bool softShadows = !opts.Flag("--hard-shadows");
  opts.RejectRest();
  if (inputPath && useBot) throw UsageError{"--input and --bot cannot be used together"};

  // A replay starts as the recording did and ends where it ended; it never
  // touches the saved game unless --prefs names a store.
  std::optional<SessionReplay> replay = LoadReplayOption(inputPath);
  if (replay) {
    if (!frames && replay->frames) frames = replay->frames;
    if (!size && replay->screen) size = replay->screen;
    game.inMemoryPrefs = game.prefsPath.empty();
  }
  game.seed = seed ? static_cast<std::uint64_t>(*seed)
                   : replay && replay->seed ? *replay->seed : SDL_GetPerformanceCounter();
  std::vector<eng::PrefEntry> startPrefs;
  game.beforeLoad = [&](eng::PreferenceStore& store) {
    if (replay && game.inMemoryPrefs) replay->RestorePrefs(store);
    if (recordPath) startPrefs = store.Entries();
  };

  // Where no window can be had: the headless bot demo, or the replay.
  auto playHeadless = [&](const char* why) {
    std::fprintf(stderr, "tracklayer: no display can be opened (%s); playing the headless %s instead\n", why,
                 replay ? "replay" : "bot demo");
    game.inMemoryPrefs = game.prefsPath.empty();
    if (replay && replay->screen) std::tie(game.screenWidth, game.screenHeight) = *replay->screen;
    GameHost host(game);
    std::optional<SessionRecorder> recorder;
    if (recordPath) recorder.emplace(host.GetScene(), game.seed, startPrefs);
    HeadlessRun run;
    run.frames = frames.value_or(run.frames);
    run.bot = !replay;
    run.script = replay ? &replay->script : nullptr;
    if (!replay) run.until = GameStateEnum::Finish;
    RunHeadless(host, run);
    if (recorder) recorder->Write(*recordPath);
    return 0;
  };
  // Asking for the display takes milliseconds; the window and its OpenGL
  // context take tens, which the scene's loading fills (below).
  auto session = std::make_unique<PlaySession>();
  PlaySession& play = *session;
  try {
    play.display.emplace();
  } catch (const eng::WindowError& e) {
    return playHeadless(e.what());
  }
  eng::WindowOptions w;
  w.width = size.value_or(std::make_pair(540, 960)).first;
  w.height = size.value_or(std::make_pair(540, 960)).second;
  w.fullscreen = fullscreen;
  // The browser's canvas multisamples cheaply; elsewhere the frame is drawn
  // into a multisampled target (see PlaySession).
  w.msaaSamples = eng::kBrowserPacesFrames ? msaa : 0;
  play.msaaSamples = eng::kBrowserPacesFrames ? 0 : msaa;
  // The scene loads at the size asked for; a window that comes up another
  // size (a tiling window manager) passes it on at the first frame, as a
  // resize does. A fullscreen size is only known once the window is open.
  game.screenWidth = w.width;
  game.screenHeight = w.height;
  if (replay && replay->screen) std::tie(game.screenWidth, game.screenHeight) = *replay->screen;
  play.frames = frames;
  play.screenshot = screenshot;
  play.printFirstSwap = printFirstSwap;
  // Sound is optional: without a device the game runs silently (one log
  // line). Opened before the scene loads, so sources that play on awake are heard.
  const std::string audioDir = (game.dataDir.empty() ? eng::AssetRoot() : game.dataDir) + "/audio";
  play.audio = eng::OpenSdlMixerBackend(audioDir);
  eng::SetAudioBackend(play.audio.get());
  // Gamepads rumble for the coins; released before the window closes SDL.
  play.haptics.emplace();

  // The scene and the interface's icons need no OpenGL: they are made on a
  // second thread while this one opens the window (the browser has one
  // thread: there they are made after). Nothing else touches the game's
  // state until the join.
  const bool loadBeside = !fullscreen && !eng::kBrowserPacesFrames;
  std::exception_ptr loadError;
  auto load = [&] {
    try {
      // The art registers the icons' images; they are painted beside the
      // scene's loading, and the first frame's interface only uploads them.
      RegisterAllComponents();
      std::future<void> icons;
      if (loadBeside) icons = std::async(std::launch::async, [] { eng::IconAtlas::PaintAhead(); });
      play.host = std::make_unique<GameHost>(game);  // beforeLoad reads `replay` and `startPrefs` here
      if (icons.valid()) icons.get();
      else eng::IconAtlas::PaintAhead();
    } catch (...) {
      loadError = std::current_exception();
    }
  };
  std::thread loader;
  if (loadBeside) loader = std::thread(load);
  std::string windowError;
  std::exception_ptr windowFailure;  // anything else: thrown on once the loader is back
  try {
    play.window = std::make_unique<eng::Window>(w);
  } catch (const eng::WindowError& e) {
    windowError = e.what();
  } catch (...) {
    windowFailure = std::current_exception();
  }
  if (loader.joinable()) loader.join();
  if (windowFailure) std::rethrow_exception(windowFailure);
  if (!play.window) {
    play.host.reset();
    play.haptics.reset();
    eng::SetAudioBackend(nullptr);
    play.audio.reset();
    return playHeadless(windowError.c_str());
  }
  if (!loadBeside) {
    if (fullscreen && (!replay || !replay->screen))
      std::tie(game.screenWidth, game.screenHeight) =
          std::make_pair(play.window->DrawableWidth(), play.window->DrawableHeight());
    load();
  }
  if (loadError) std::rethrow_exception(loadError);
  play.replay = std::move(replay);
  eng::Scene& scene = play.host->GetScene();

  play.renderer.emplace(scene, eng::SceneRendererOptions{.softShadows = softShadows});
  // The browser page reads the report as the game runs (web_status.h).
  if (reportPath || eng::kBrowserPacesFrames) play.report.emplace(scene);
  PublishStatus(play.report ? &*play.report : nullptr);
  if (recordPath) play.recorder.emplace(scene, game.seed, startPrefs);
  play.live.emplace(useBot);
  if (frameFilePath) play.frameFile.emplace(*frameFilePath);

  // The logic frames; the events polled since the last one are fed before the next.
  play.logic.emplace(scene, kLogicFrame);
  if (play.replay) play.logic->SetScript(&play.replay->script);
  play.logic->SetBeforeFrame([&play](eng::Scene& s) {
    if (play.replay) {
      play.live->Pending().clear();  // the recording plays; live input only steers the window
    } else {
      s.SetScreenSize(play.window->DrawableWidth(), play.window->DrawableHeight());
      play.live->Feed(s);
    }
    if (play.recorder) play.recorder->BeforeFrame();
  });

  if constexpr (eng::kBrowserPacesFrames) {
    // The browser calls the frames after RunPlay is gone: the session stays for good.
    eng::RunMainLoop([kept = session.release()] { return kept->Frame(); });
  } else {
    eng::RunMainLoop([&play] { return play.Frame(); });
  }
  PublishStatus(nullptr);
  if (play.report && reportPath) play.report->Write(*reportPath);
  if (play.recorder) play.recorder->Write(*recordPath);
  eng::SetAudioBackend(nullptr);
  return 0;
}

}  // namespace app
