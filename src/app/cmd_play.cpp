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
#include <tuple>
#include <utility>
#include <vector>

#include "app/command.h"
#include "app/data_digest.h"
#include "app/frame_file.h"
#include "app/game_host.h"
#include "app/haptics_host.h"
#include "app/headless_run.h"
#include "app/live_input.h"
#include "app/option_parser.h"
#include "app/quit_signals.h"
#include "app/play_quality.h"
#include "app/register_game.h"
#include "app/run_report.h"
#include "app/session_recording.h"
#include "app/web_status.h"
#include "art/palette.h"
#include "platform/audio/deferred_audio.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/core/late_files.h"
#include "platform/data/scene_loader.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/icon_atlas.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen_capture.h"
#include "platform/render/screenshot.h"
#include "platform/window/main_loop.h"
#include "platform/window/safe_area.h"
#include "platform/window/window.h"
#include "session/game_manager.h"

namespace app {

namespace {

const char* kPlayUsage =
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
    "  --input FILE        replay a recorded session (or any input script) instead of live input;\n"
    "                      a recording of other level data exits 4 with a warning\n"
    "  --force             with --input: replay a recording of other level data anyway\n"
    "  --bot               the bot plays, as sim --bot; a touch, click or key takes over\n"
    "  --speed N           N logic frames for every 1/60 s of real time, 1 to 8 (default 1): a\n"
    "                      fast-forward for tests and demos\n"
    "  --screenshot FILE   write a PNG of the last frame\n"
    "  --quality NAME      auto (steps the picture down and up to hold 60 frames a second), high\n"
    "                      or low (default: the settings panel's choice, auto at first)\n"
    "  --msaa N            samples per pixel for smooth edges at every quality step\n"
    "  --hard-shadows      one shadow tap a fragment instead of four at every quality step\n"
    "  --report FILE|-     write the JSON report of the run at exit (as tracklayer sim)\n"
    "  --first-swap-clock  print the steady clock at the first swap (for start-time measurements)\n"
    "  --start-marks       print the steady clock at each step of the start, up to the first drawn frame\n"
    "  --levels-on-demand  read each level file when it is first played, as the browser does\n"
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
  // Waits until the next swap is due, a 60 Hz frame after the last one, and
  // returns the seconds waited. Paced from swap to swap, not from the
  // frame's start: then a frame that costs a little more than the one
  // before is still shown on time, as long as it fits in the frame. From
  // the start of each swap, not its end: a large window's swap (a copy of
  // the whole picture to the display) takes a millisecond or two, which
  // counted from its end would land every frame that much past 1/60 s.
  double WaitForSwap() const {
    const Uint64 before = SDL_GetPerformanceCounter();
    eng::WaitOutFrame(static_cast<double>(before - lastSwap_) / frequency_);
    return static_cast<double>(SDL_GetPerformanceCounter() - before) / frequency_;
  }
  void SwapStarts() { lastSwap_ = SDL_GetPerformanceCounter(); }
  void Reset() { last_ = SDL_GetPerformanceCounter(); }

private:
  Uint64 last_;
  Uint64 lastSwap_ = SDL_GetPerformanceCounter();
  double frequency_;
};

// Everything the played frames touch, in one heap object: in the browser the
// frames run after RunPlay has returned to nobody (see main_loop.h).
struct PlaySession {
  // One displayed frame: the logic frames due, then the picture. False once
  // the game should stop.
  bool Frame() {
    if (QuitSignalled()) return false;  // as if the window had closed
    if (deferredAudio && shownOne) OpenAudio();
    quality->BeginFrame();
    std::vector<eng::InputEvent>& pending = live->Pending();
    const size_t before = pending.size();
    if (!window->PollEvents(pending)) return false;
    for (size_t i = before; i < pending.size(); ++i)
      if (pending[i].type == eng::InputEvent::Type::KeyDown && pending[i].key == eng::Key::F11) window->ToggleFullscreen();
    if (window->Minimised()) {
      // Paused: no frame runs and game time stands still; the time scale is untouched.
      eng::IdleWhileHidden();
      clock.Reset();
      return true;
    }
    due = std::min(due + clock.Tick() * speed, static_cast<double>(kMaxCatchUp * speed * kLogicFrame));
    bool last = false;
    while (due >= kLogicFrame - 1e-6 && !last) {
      logic->Step();
      if (report) report->AfterFrame();
      due -= kLogicFrame;
      last = frames && ++frame >= *frames;
    }
    if (frameFile) frameFile->Write(host->GetScene().GetTime().FrameCount(), live->Fed());
    const int width = window->DrawableWidth(), height = window->DrawableHeight();
    quality->Draw(*renderer, width, height, !shownOne);
    // Screenshots asked for during the frame, of the frame just drawn.
    if (auto* capture = host->GetScene().FindSystem<eng::ScreenCapture>())
      capture->WritePending(width, height);
    if (last && screenshot) eng::WriteScreenshotPng(*screenshot, width, height);
    // The rasteriser starts on the frame while this thread waits for its time.
    window->Flush();
    const double waited = last ? 0.0 : clock.WaitForSwap();
    clock.SwapStarts();
    window->Swap();
    quality->AfterSwap(waited);
    // The page marks its first frame itself, after the frame function.
    if (!shownOne && !eng::kInBrowser) eng::MarkStart("first-frame");
    shownOne = true;
    Shown();
    return !last;
  }

  // Opens the audio device and makes it the sources' backend. Where it was
  // put off (see StartPlay), the loops asked for meanwhile start on it.
  void OpenAudio() {
    audio = eng::OpenSdlMixerBackend(audioDir);
    if (deferredAudio && audio) deferredAudio->HandTo(*audio);
    eng::SetAudioBackend(audio.get());
    deferredAudio.reset();
  }

  // After each swap: the first one (the loading picture, or the first frame)
  // is the start's end.
  void Shown() {
    if (pictureShown) return;
    pictureShown = true;
    // For start-time measurements: the steady clock (CLOCK_MONOTONIC) at
    // the first picture, against the clock read when the process was started.
    if (printFirstSwap)
      std::fprintf(stderr, "tracklayer: first swap at %.3f ms of the steady clock\n",
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
  }

  // Declared so that they go in reverse of what they need: the window last
  // but the display, after the scene and the sound.
  std::optional<eng::Display> display;
  std::unique_ptr<eng::Window> window;
  std::optional<SessionReplay> replay;
  std::unique_ptr<eng::AudioBackend> audio;
  std::string audioDir;
  // The sources' backend until the device opens after the first frame.
  std::unique_ptr<eng::DeferredAudio> deferredAudio;
  std::optional<HapticsHost> haptics;
  std::unique_ptr<GameHost> host;
  std::optional<eng::SceneRenderer> renderer;
  std::optional<PlayQuality> quality;
  bool shownOne = false;  // a frame has been drawn and shown
  bool pictureShown = false;  // anything has been shown, the loading picture included
  bool printFirstSwap = false;
  std::optional<RunReport> report;
  std::optional<SessionRecorder> recorder;
  std::optional<LiveInput> live;
  std::optional<eng::HeadlessLoop> logic;
  FrameClock clock;
  double due = kLogicFrame;  // the first picture shows the first frame
  int speed = 1;  // logic frames per 1/60 s of real time
  int frame = 0;
  std::optional<int> frames;
  std::optional<std::string> screenshot;
  std::optional<FrameFile> frameFile;
};

// What the command line asks of `play`.
struct PlayOptions {
  GameOptions game;
  std::optional<std::pair<int, int>> size;
  bool fullscreen = false;
  std::optional<int> seed;
  std::optional<int> frames;
  std::optional<std::string> screenshot;
  std::optional<std::string> reportPath;
  std::optional<std::string> recordPath;
  std::optional<std::string> inputPath;
  bool useBot = false;
  bool printFirstSwap = false;
  int speed = 1;
  PlayQualityOptions quality;
  bool force = false;       // replay a recording of other level data anyway
  std::string dataDigest;   // what the session plays, for --record and --input
  std::optional<std::string> frameFilePath;
};

PlayOptions ParsePlayOptions(OptionParser& opts) {
  PlayOptions o;
  GameOptions& game = o.game;
  o.size = opts.Size("--size");
  o.fullscreen = opts.Flag("--fullscreen");
  game.prefsPath = opts.Value("--prefs").value_or("");
  game.dataDir = opts.Value("--data").value_or("");
  if (auto level = opts.Int("--level", 1)) game.level = *level;
  o.seed = opts.Int("--seed", 0);
  o.frames = opts.Int("--frames", 1);
  o.screenshot = opts.Value("--screenshot");
  o.reportPath = opts.Value("--report");
  o.recordPath = opts.Value("--record");
  o.inputPath = opts.Value("--input");
  o.useBot = opts.Flag("--bot");
  if (auto speed = opts.Int("--speed", 1)) {
    if (*speed > 8) throw UsageError{"--speed must be from 1 to 8, not " + std::to_string(*speed)};
    o.speed = *speed;
  }
  o.printFirstSwap = opts.Flag("--first-swap-clock");
  eng::PrintStartMarks(opts.Flag("--start-marks"));
  o.frameFilePath = opts.Value("--frame-file");
  if (auto scene = opts.Value("--scene")) game.scene = SceneOptionPath(*scene);
  game.devTools = opts.Flag("--dev");
  game.saveNotice = true;  // a player should see that saves fail
  // A page's first picture waits on nothing it does not show; the desktop
  // reads and checks every level at load unless asked to start as the page does.
  game.templatesOnDemand = eng::kInBrowser || opts.Flag("--levels-on-demand");
  o.quality = ParsePlayQuality(opts);
  o.force = opts.Flag("--force");
  opts.RejectRest();
  if (o.inputPath && o.useBot) throw UsageError{"--input and --bot cannot be used together"};
  // Now, not when the session is over and would be lost.
  if (o.recordPath) CheckRecordingPath(*o.recordPath);
  return o;
}

// Where no window can be had: the headless bot demo, or the replay.
int PlayHeadless(PlayOptions& o, std::optional<SessionReplay>& replay,
                 const std::vector<eng::PrefEntry>& startPrefs, const char* why) {
  GameOptions& game = o.game;
  std::fprintf(stderr, "tracklayer: no display can be opened (%s); playing the headless %s instead\n", why,
               replay ? "replay" : "bot demo");
  game.inMemoryPrefs = game.prefsPath.empty();
  if (replay && replay->screen) std::tie(game.screenWidth, game.screenHeight) = *replay->screen;
  GameHost host(game);
  std::optional<SessionRecorder> recorder;
  if (o.recordPath) recorder.emplace(host.GetScene(), game.seed, startPrefs);
  if (recorder) recorder->SetDataDigest(o.dataDigest);
  HeadlessRun run;
  run.frames = o.frames.value_or(run.frames);
  run.bot = !replay;
  run.script = replay ? &replay->script : nullptr;
  if (!replay) run.until = GameStateEnum::Finish;
  run.stopOnQuitSignal = true;
  RunHeadless(host, run);
  if (recorder) recorder->Write(*o.recordPath);
  return 0;
}

// Start-up: the window opens and shows the loading picture, then the scene
// loads while the interface's icons are painted on a second thread. Returns
// why no window could be had, or nothing once the session is ready for its
// first frame.
std::optional<std::string> StartPlay(PlaySession& play, PlayOptions& o, std::optional<SessionReplay>& replay,
                                     const std::vector<eng::PrefEntry>& startPrefs) {
  GameOptions& game = o.game;
  eng::MarkStart("main");
  // Asking for the display takes milliseconds and tells at once whether a
  // window can follow.
  try {
    play.display.emplace();
  } catch (const eng::WindowError& e) {
    return std::string(e.what());
  }
  eng::WindowOptions w;
  w.width = o.size.value_or(std::make_pair(540, 960)).first;
  w.height = o.size.value_or(std::make_pair(540, 960)).second;
  w.fullscreen = o.fullscreen;
  // A window that multisamples cheaply (the browser's canvas) does it itself;
  // elsewhere the frame is drawn into a multisampled target (see play_quality.h).
  w.msaaSamples = eng::WindowMultisamples() ? o.quality.msaa.value_or(SDL_GetCPUCount() >= 4 ? 4 : 0) : 0;
  // The scene loads at the size asked for; a window that comes up another
  // size (a tiling window manager) passes it on at the first frame, as a
  // resize does. A fullscreen size is only known once the window is open.
  game.screenWidth = w.width;
  game.screenHeight = w.height;
  if (replay && replay->screen) std::tie(game.screenWidth, game.screenHeight) = *replay->screen;
  play.frames = o.frames;
  play.screenshot = o.screenshot;
  play.printFirstSwap = o.printFirstSwap;
  play.speed = o.speed;
  // Gamepads rumble for the coins; released before the window closes SDL.
  play.haptics.emplace();

  // The window first, with nothing else running: opening it (Mesa loading
  // its driver and LLVM) is most of a start, and the scene loading beside it
  // on the same cores slowed it by a third on a busy machine. Then the sky's
  // colour at once, shown while the scene loads; the game's frames are the
  // same either way.
  PlayQuality::BeforeWindow();
  try {
    play.window = std::make_unique<eng::Window>(w);
    eng::MarkStart("window");
  } catch (const eng::WindowError& e) {
    play.haptics.reset();
    return std::string(e.what());
  }
  play.window->ShowPlainColour(art::palette::kSky.x, art::palette::kSky.y, art::palette::kSky.z);
  play.Shown();
  // Sound is optional: without a device or SDL_mixer the game runs silently
  // (one log line). Opened after the first picture (loading the mixer's
  // libraries is no part of it) and before the scene loads, so sources that
  // play on awake are heard. While the clips are still on their way (the
  // browser's first visit) none could sound yet: the device (the page's
  // audio context, a tenth of the start on a phone) then opens after the
  // first frame, and the loops asked for meanwhile start on it.
  play.audioDir = (game.dataDir.empty() ? eng::AssetRoot() : game.dataDir) + "/audio";
  if (eng::FilesStillComing()) {
    play.deferredAudio = std::make_unique<eng::DeferredAudio>();
    eng::SetAudioBackend(play.deferredAudio.get());
  } else {
    play.OpenAudio();
  }
  // A fullscreen size is known now that the window is open.
  if (o.fullscreen && (!replay || !replay->screen))
    std::tie(game.screenWidth, game.screenHeight) =
        std::make_pair(play.window->DrawableWidth(), play.window->DrawableHeight());
  // The art registers the icons' images. They need no OpenGL: where the
  // platform has threads they are painted beside the scene's loading, and
  // the first frame's interface only uploads them.
  RegisterAllComponents();
  std::future<void> icons;
  if (eng::HasWorkerThreads()) icons = std::async(std::launch::async, [] { eng::IconAtlas::PaintAhead(); });
  play.host = std::make_unique<GameHost>(game);  // beforeLoad reads `replay` and `startPrefs` here
  eng::MarkStart("scene");
  if (icons.valid()) icons.get();
  else eng::IconAtlas::PaintAhead();
  eng::MarkStart("icons");
  play.replay = std::move(replay);
  eng::Scene& scene = play.host->GetScene();

  play.renderer.emplace(scene);
  play.quality.emplace(scene, o.quality, play.window->DrawableWidth(), play.window->DrawableHeight());
  eng::MarkStart("renderer");
  // A page that reads the report as the game runs gets one (web_status.h).
  if (o.reportPath || eng::PageReadsStatus()) play.report.emplace(scene);
  PublishStatus(play.report ? &*play.report : nullptr);
  if (o.recordPath) {
    play.recorder.emplace(scene, game.seed, startPrefs);
    play.recorder->SetDataDigest(o.dataDigest);
  }
  play.live.emplace(o.useBot);
  if (o.frameFilePath) play.frameFile.emplace(*o.frameFilePath);

  // The logic frames; the events polled since the last one are fed before the next.
  play.logic.emplace(scene, kLogicFrame);
  if (play.replay) play.logic->SetScript(&play.replay->script);
  play.logic->SetBeforeFrame([&play](eng::Scene& s) {
    if (play.replay) {
      play.live->Pending().clear();  // the recording plays; live input only steers the window
    } else {
      s.SetScreenSize(play.window->DrawableWidth(), play.window->DrawableHeight());
      s.SetSafeAreaInsets(eng::ScreenSafeAreaInsets());
      play.live->Feed(s);
    }
    if (play.recorder) play.recorder->BeforeFrame();
  });
  return std::nullopt;
}

}  // namespace

int RunPlay(const Args& args) {
  OptionParser opts("play", args);
  if (opts.Flag("--help")) {
    std::fputs(kPlayUsage, stdout);
    return 0;
  }
  PlayOptions o = ParsePlayOptions(opts);
  GameOptions& game = o.game;
  CatchQuitSignals();

  // A replay starts as the recording did and ends where it ended; it never
  // touches the saved game unless --prefs names a store.
  std::optional<SessionReplay> replay = LoadReplayOption(o.inputPath);
  if (o.force && !replay) throw UsageError{"--force goes with --input"};
  // What the session plays, for the recording and against the replay's
  // (read only then: it reads every level file, which a start need not wait for).
  o.dataDigest = replay || o.recordPath ? DataDigest(game.dataDir.empty() ? eng::AssetRoot() : game.dataDir, game.scene) : "";
  if (replay && !ReplayFitsData(*replay, *o.inputPath, o.dataDigest, o.force)) return kExitOtherData;
  if (replay) {
    if (!o.frames && replay->frames) o.frames = replay->frames;
    if (!o.size && replay->screen) o.size = replay->screen;
    game.inMemoryPrefs = game.prefsPath.empty();
  }
  game.seed = o.seed ? static_cast<std::uint64_t>(*o.seed)
                     : replay && replay->seed ? *replay->seed : SDL_GetPerformanceCounter();
  std::vector<eng::PrefEntry> startPrefs;
  game.beforeLoad = [&](eng::PreferenceStore& store) {
    if (replay && game.inMemoryPrefs) replay->RestorePrefs(store);
    if (o.recordPath) startPrefs = store.Entries();
  };

  // Shared with the frame function: a browser calls the frames after RunPlay
  // has returned to nobody, and the function's copy keeps the session.
  auto session = std::make_shared<PlaySession>();
  if (std::optional<std::string> noWindow = StartPlay(*session, o, replay, startPrefs))
    return PlayHeadless(o, replay, startPrefs, noWindow->c_str());

  eng::RunMainLoop([session] { return session->Frame(); });
  PlaySession& play = *session;
  PublishStatus(nullptr);
  if (play.report) play.quality->AddTo(*play.report);
  if (play.report && o.reportPath) play.report->Write(*o.reportPath);
  if (play.recorder) play.recorder->Write(*o.recordPath);
  eng::SetAudioBackend(nullptr);
  return 0;
}

}  // namespace app
