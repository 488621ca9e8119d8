// One headless frame of a running level, with 100, 1,000 and 10,000 rails
// already laid: the cost of a frame must not grow with the track.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "pools/lpool_manager.h"
#include "session/game_manager.h"

namespace {

// Lays `count` rails and track points well away from the level, as a long
// run would have left them, then starts the run.
void Prepare(app::GameHost& host, int count) {
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene);
  loop.Run(2);
  PlayerController& player = *PlayerController::Instance();
  CreateRail& rails = *player.GetGameObject().GetComponent<CreateRail>();
  for (int i = 0; i < count; ++i) {
    const eng::Vec3 p(300.0f + static_cast<float>(i % 100), 0.05f, static_cast<float>(i / 100));
    player.rails.emplace_back(&LPoolManager::Release("Rail", p, eng::math::kIdentity));
    rails.trackSpline->AppendPoint(p);
  }
  rails.UpdateRailCount(1 << 30);
  GameManager::Instance()->gameState = GameStateEnum::Playing;
  player.Move();
}

// The character back at the start, so that it keeps running on the level.
void Rewind(PlayerController& player) {
  eng::CharacterController& c = *player.Character();
  c.SetEnabled(false);
  player.GetTransform().SetPosition(eng::Vec3(0.0f));
  player.GetTransform().SetRotation(eng::math::kIdentity);
  c.SetEnabled(true);
}

void BM_RunningFrame(benchmark::State& state) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  app::GameHost host(options);
  Prepare(host, static_cast<int>(state.range(0)));
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene);
  PlayerController& player = *PlayerController::Instance();
  int frames = 0;
  for (auto _ : state) {
    loop.Step();
    if (++frames % 600 == 0) {
      state.PauseTiming();
      Rewind(player);
      state.ResumeTiming();
    }
  }
  state.counters["rails"] = static_cast<double>(player.rails.size());
  eng::log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_RunningFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
