// tracklayer bench-render: frame times of the game as drawn, with and
// without the shadow map in the same run, printed as one JSON object.
//
// The scene is a running level: the route bot has tapped to start and runs
// for a while (laying its rails as a player would), then the track is topped
// up through the "Rail" pool to the asked number of pieces, extending back
// from the start as a long run leaves them behind the camera. Each measured
// frame is the scene's frame, the render and glFinish. Frames with shadows
// and frames without take turns, so that both see the same machine and their
// ratio holds up when its speed drifts. The empty frame (a clear and the
// swap) is measured in turn with them too: what the window costs without a
// picture, against which a frame's own cost is told.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/command.h"
#include "app/product.h"
#include "app/game_host.h"
#include "app/option_parser.h"
#include "app/play_quality.h"
#include "platform/core/json_text_io.h"
#include "platform/core/load_context.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/gl.h"
#include "platform/render/quality_governor.h"
#include "platform/render/render_host.h"
#include "platform/render/render_target.h"
#include "platform/render/view_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/window/window.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "pools/lpool_manager.h"
#include "session/game_manager.h"
#include "tools/route_bot.h"

namespace app {

namespace {

const char* kBenchRenderUsage =
    "usage: tracklayer bench-render [OPTIONS]\n"
    "\n"
    "Draws a running level in a hidden window and prints frame times as JSON:\n"
    "the median and 95th percentile of the game's frames (frame, render,\n"
    "glFinish), drawn in turn with and without shadows, and the ratio of\n"
    "their medians.\n"
    "\n"
    "options:\n"
    "  --size WxH         drawable size (default 540x960)\n"
    "  --frames N         frames measured of each kind (default 300)\n"
    "  --rails N          rail pieces laid before measuring (default 2000)\n"
    "  --level N          the level to run (default 1)\n"
    "  --warmup N         frames the bot runs before rails are topped up (default 240)\n"
    "  --no-shadows       draw without the shadow map only\n"
    "  --soft-shadows     four shadow taps a fragment instead of one\n"
    "  --msaa N           draw into a target of N samples and resolve it, as play does\n"
    "                     (default 0: none)\n"
    "  --quality NAME     draw at play's quality: high (the top step), low (the floor)\n"
    "                     or auto (the step play starts on here); sets samples, shadow\n"
    "                     filter and map size and the 3D view's scale, over --msaa and\n"
    "                     --soft-shadows\n"
    "  --screenshot FILE  keep the last measured frame as a PNG\n"
    "  --help             show this text\n";

struct Summary {
  double median = 0.0;
  double p95 = 0.0;
};

// Processor time of the whole process (every rasteriser thread included), in ms.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

Summary Summarise(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.95)};
}

double Round3(double v) { return static_cast<double>(static_cast<long long>(v * 1000.0 + 0.5)) / 1000.0; }

// Tops the laid track up to `total` pieces with rails from the pool, placed
// one unit apart back from the start (behind the train's starting place).
void TopUpRails(int total) {
  PlayerController& player = *PlayerController::Instance();
  int have = static_cast<int>(player.rails.size());
  for (int i = 0; have < total; ++i, ++have) {
    const eng::Vec3 p(0.0f, 0.05f, -23.0f - static_cast<float>(i));
    player.rails.emplace_back(&LPoolManager::Release("Rail", p, eng::math::kIdentity));
  }
}

}  // namespace

int RunBenchRender(const Args& args) {
  OptionParser opts("bench-render", args);
  if (opts.Flag("--help")) {
    std::fputs(kBenchRenderUsage, stdout);
    return 0;
  }
  const auto size = opts.Size("--size").value_or(std::make_pair(540, 960));
  const int frames = opts.Int("--frames", 1).value_or(300);
  const int rails = opts.Int("--rails", 0).value_or(2000);
  const int level = opts.Int("--level", 1).value_or(1);
  const int warmup = opts.Int("--warmup", 0).value_or(240);
  const bool shadows = !opts.Flag("--no-shadows");
  const bool softShadows = opts.Flag("--soft-shadows");
  int msaa = opts.Int("--msaa", 0).value_or(0);
  const std::optional<eng::QualityMode> qualityMode = ParseQualityMode(opts);
  const std::string screenshot = opts.Value("--screenshot").value_or("");
  opts.RejectRest();

  std::unique_ptr<eng::Window> window;
  try {
    window = std::make_unique<eng::Window>(eng::WindowOptions{.title = std::string(kProductName) + " bench",
                                                              .width = size.first,
                                                              .height = size.second,
                                                              .resizable = false,
                                                              .vsync = false,
                                                              .hidden = true});
  } catch (const eng::WindowError& e) {
    std::fprintf(stderr, "tracklayer bench-render: no display to draw on (%s)\n", e.what());
    return 1;
  }
  const int w = window->DrawableWidth(), h = window->DrawableHeight();
  const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  eng::RenderQuality quality{msaa, softShadows, 1024, 1.0f};
  if (qualityMode) {
    const int floor = static_cast<int>(eng::QualityLadder().size()) - 1;
    const int step = *qualityMode == eng::QualityMode::High  ? 0
                     : *qualityMode == eng::QualityMode::Low ? floor
                                                             : eng::StartingQualityStep(eng::UsableCpuCount(),
                                                                                        eng::KindOfRenderer(glRenderer),
                                                                                        static_cast<long long>(w) * h);
    quality = eng::QualityLadder()[static_cast<std::size_t>(step)];
    msaa = quality.msaaSamples;
  }

  GameOptions game;
  game.inMemoryPrefs = true;
  game.level = level;
  game.screenWidth = w;
  game.screenHeight = h;
  std::unique_ptr<GameHost> host;
  try {
    host = std::make_unique<GameHost>(game);
  } catch (const eng::SceneLoadError& e) {
    std::fprintf(stderr, "tracklayer bench-render: %s\n", e.what());
    return 1;
  }
  eng::Scene& scene = host->GetScene();
  // The first renderer draws as asked; the second, without shadows, only
  // for the comparison.
  const eng::SceneRendererOptions drawn{
      .shadowMapSize = quality.shadowMapSize, .shadows = shadows, .softShadows = quality.softShadows};
  eng::SceneRenderer renderer(scene, drawn);
  std::unique_ptr<eng::SceneRenderer> plain;
  if (shadows) {
    eng::SceneRendererOptions without = drawn;
    without.shadows = false;
    plain = std::make_unique<eng::SceneRenderer>(scene, without);
  }
  // As play draws: the 3D view into its target (multisampled, scaled),
  // resolved and scaled into the window, the UI over it at full size.
  eng::ViewTarget target;
  auto draw = [&](eng::SceneRenderer& r) {
    const eng::ViewTarget::View view = target.Begin(w, h, msaa, quality.renderScale);
    r.RenderView(view.width, view.height, view.framebuffer);
    target.Present(0);
    r.RenderUi(w, h, 0);
  };
  auto drawEmpty = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  eng::HeadlessLoop loop(scene);
  RouteBot bot;
  loop.SetBeforeFrame([&](eng::Scene& s) { bot.BeforeFrame(s); });

  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };

  // The run under way, drawn as it goes so every mesh and glyph is uploaded
  // before anything is measured.
  for (int i = 0; i < warmup; ++i) {
    SDL_PumpEvents();
    loop.Step();
    draw(renderer);
    window->Swap();
  }
  TopUpRails(rails);
  for (int i = 0; i < 10; ++i) {
    loop.Step();
    draw(renderer);
    if (plain) draw(*plain);
    window->Swap();
  }

  std::vector<double> sceneMs, plainMs, stepMs, submitMs, swappedMs, emptyMs;
  swappedMs.reserve(static_cast<size_t>(frames));
  emptyMs.reserve(static_cast<size_t>(frames));
  sceneMs.reserve(static_cast<size_t>(frames));
  plainMs.reserve(static_cast<size_t>(frames));
  stepMs.reserve(static_cast<size_t>(frames));
  submitMs.reserve(static_cast<size_t>(frames));
  double sceneCpuMs = 0.0;
  for (int i = 0; i < frames; ++i) {
    SDL_PumpEvents();
    const double cpuBefore = ProcessCpuMs();
    const auto t0 = Clock::now();
    loop.Step();
    const auto t1 = Clock::now();
    draw(renderer);
    const auto t2 = Clock::now();
    glFinish();
    const auto t3 = Clock::now();
    sceneCpuMs += ProcessCpuMs() - cpuBefore;
    sceneMs.push_back(ms(t0, t3));
    stepMs.push_back(ms(t0, t1));
    submitMs.push_back(ms(t1, t2));
    if (i + 1 == frames && !screenshot.empty()) eng::WriteScreenshotPng(screenshot, w, h);
    window->Swap();
    glFinish();
    swappedMs.push_back(ms(t0, Clock::now()));
    // The empty frame: a clear and the swap.
    const auto e0 = Clock::now();
    drawEmpty();
    window->Swap();
    glFinish();
    emptyMs.push_back(ms(e0, Clock::now()));
    if (!plain) continue;
    SDL_PumpEvents();
    const auto p0 = Clock::now();
    loop.Step();
    draw(*plain);
    glFinish();
    plainMs.push_back(ms(p0, Clock::now()));
    window->Swap();
  }
  sceneCpuMs /= frames;
  const eng::SceneRenderStats stats = renderer.Stats();

  const Summary s = Summarise(sceneMs);
  nlohmann::ordered_json out;
  out["size"] = std::to_string(w) + "x" + std::to_string(h);
  out["frames"] = frames;
  out["scene"] = {{"median_ms", Round3(s.median)}, {"p95_ms", Round3(s.p95)}};
  if (plain) {
    const Summary p = Summarise(plainMs);
    out["no_shadows"] = {{"median_ms", Round3(p.median)}, {"p95_ms", Round3(p.p95)}};
    out["shadow_ratio"] = p.median > 0.0 ? Round3(s.median / p.median) : 0.0;
  }
  // Where a scene frame goes: the game's own frame, issuing the draw calls,
  // and waiting for the rasteriser to finish them.
  const double stepMedian = Summarise(stepMs).median, submitMedian = Summarise(submitMs).median;
  out["scene_parts_ms"] = {{"frame", Round3(stepMedian)}, {"render_calls", Round3(submitMedian)},
                           {"gpu_wait", Round3(std::max(0.0, s.median - stepMedian - submitMedian))}};
  // Less disturbed by other work on the machine than wall time: what one frame costs in all.
  out["scene_cpu_ms"] = Round3(sceneCpuMs);
  // The whole shown frame (the swap too) against the empty one.
  const Summary swapped = Summarise(swappedMs), empty = Summarise(emptyMs);
  out["scene_with_swap"] = {{"median_ms", Round3(swapped.median)}, {"p95_ms", Round3(swapped.p95)}};
  out["empty"] = {{"median_ms", Round3(empty.median)}, {"p95_ms", Round3(empty.p95)}};
  out["scene_to_empty"] = empty.median > 0.0 ? Round3(swapped.median / empty.median) : 0.0;
  out["quality"] = {{"name", qualityMode ? eng::QualityModeName(*qualityMode) : "as flagged"},
                    {"msaa", msaa},
                    {"shadows", !shadows ? "none" : quality.softShadows ? "soft" : "hard"},
                    {"shadow_map", quality.shadowMapSize},
                    {"render_scale", Round3(quality.renderScale)}};
  out["rails"] = static_cast<int>(PlayerController::Instance()->rails.size());
  out["instances_drawn"] = stats.world.instances;
  out["draw_calls"] = stats.DrawCalls();
  out["triangles"] = stats.world.triangles;
  out["shadows"] = shadows;
  out["gl_renderer"] = glRenderer;
  std::printf("%s\n", eng::DumpJson(out).c_str());
  return 0;
}

}  // namespace app
