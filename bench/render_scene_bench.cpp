// Drawing one frame of a running level at phone size, offscreen, with 100
// and 2,000 rails laid: the laid track is one instance batch, so the frame
// must not grow with it. Needs an OpenGL context (SDL's offscreen driver
// serves without a display); skipped where none can be had.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/gl.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/window.h"
#include "player/player_controller.h"
#include "pools/lpool_manager.h"
#include "tools/route_bot.h"

namespace {

constexpr int kW = 540, kH = 960;

void BM_SceneRender(benchmark::State& state) {
  std::unique_ptr<eng::Window> window;
  try {
    window = std::make_unique<eng::Window>(
        eng::WindowOptions{.width = 64, .height = 64, .vsync = false, .hidden = true, .allowOffscreen = true});
  } catch (const eng::WindowError& e) {
    state.SkipWithError(e.what());
    return;
  }
  app::GameOptions options;
  options.inMemoryPrefs = true;
  options.screenWidth = kW;
  options.screenHeight = kH;
  app::GameHost host(options);
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene);
  RouteBot bot;
  loop.SetBeforeFrame([&](eng::Scene& s) { bot.BeforeFrame(s); });
  loop.Run(240);  // under way, rails being laid
  // The rest of the track back from the start, as a long run leaves it.
  PlayerController& player = *PlayerController::Instance();
  for (int i = 0; static_cast<int>(player.rails.size()) < state.range(0); ++i)
    player.rails.emplace_back(&LPoolManager::Release("Rail", eng::Vec3(0, 0.05f, -23.0f - static_cast<float>(i)),
                                                     eng::math::kIdentity));
  eng::RenderTarget target(kW, kH);
  eng::SceneRenderer renderer(scene);
  renderer.Render(kW, kH, target.Framebuffer());  // uploads
  for (auto _ : state) {
    renderer.Render(kW, kH, target.Framebuffer());
    glFinish();
  }
  state.counters["rails"] = static_cast<double>(player.rails.size());
  state.counters["draw_calls"] = renderer.Stats().DrawCalls();
  state.counters["triangles"] = static_cast<double>(renderer.Stats().world.triangles);
  eng::log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_SceneRender)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
