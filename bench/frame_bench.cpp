// One headless frame of level 1 (long:0) and of a generated 10 km level
// (long:1, appended to the level list of the benchmark assets), running, running after the finish line and idle
// after the end, with 100 rails already laid. The cost of a frame must not
// grow with the level or the track, and a steady frame allocates nothing:
// "allocs" is the heap allocations per frame, counted by alloc_counter.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "bench_levels.h"
#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"
#include "platform/physics/physics_world.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "pools/lpool_manager.h"
#include "session/game_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kRailsLaid = 100;
constexpr int kRewindFrames = 600;

const GameStateEnum kStates[] = {GameStateEnum::Playing, GameStateEnum::Completed, GameStateEnum::Finish};

// Every rail back in its pool, then `count` rails laid well away from the
// level, as a long run would have left them. Laid from the pool's head, so
// that the rails the run lays next come from the pool too, as they do in a
// run after the first.
void LayRails(PlayerController& player, int count) {
  LPoolManager::Find("Rail")->DesAll();
  player.rails.clear();
  for (int i = 0; i < count; ++i) {
    const eng::Vec3 p(300.0f + static_cast<float>(i % 100), 0.05f, static_cast<float>(i / 100));
    player.rails.emplace_back(&LPoolManager::Release("Rail", p, eng::math::kIdentity));
  }
}

// Starts the run as a tap does (the hint and the shop go away), lays the rails and their track points, then
// puts the game in `state`.
void Prepare(app::GameHost& host, int count, GameStateEnum state) {
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene);
  loop.Run(2);
  GameManager& session = *GameManager::Instance();
  session.tapToStart->SetActive(false);
  UIManager::instance->upgradePanel->GetGameObject().SetActive(false);
  PlayerController& player = *PlayerController::Instance();
  CreateRail& rails = *player.GetGameObject().GetComponent<CreateRail>();
  LayRails(player, count);
  for (int i = 0; i < count; ++i)
    rails.trackSpline->AppendPoint(player.rails[static_cast<size_t>(i)]->GetTransform().Position());
  rails.UpdateRailCount(1 << 30);
  session.gameState = state;
  player.Move();
}

// The character back at the start, so that it keeps running on the level,
// and the track back to the rails laid before.
void Rewind(PlayerController& player, int rails) {
  eng::CharacterController& c = *player.Character();
  c.SetEnabled(false);
  player.GetTransform().SetPosition(eng::Vec3(0.0f));
  player.GetTransform().SetRotation(eng::math::kIdentity);
  c.SetEnabled(true);
  LayRails(player, rails);
}

void BM_Frame(benchmark::State& state) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  const bool onLong = state.range(0) != 0;
  options.level = onLong ? bench::LongLevel() : 1;
  if (onLong) options.dataDir = bench::LongAssetDir();
  const GameStateEnum gameState = kStates[state.range(1)];
  app::GameHost host(options);
  Prepare(host, kRailsLaid, gameState);
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene);
  PlayerController& player = *PlayerController::Instance();
  loop.Run(kRewindFrames / 2);  // past the first frames' one-off work
  Rewind(player, kRailsLaid);
  int frames = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    loop.Step();
    allocations += bench::AllocationCount() - before;
    if (++frames % kRewindFrames == 0) {
      state.PauseTiming();
      Rewind(player, kRailsLaid);
      state.ResumeTiming();
    }
  }
  state.SetLabel(GameStateName(gameState));
  state.counters["colliders"] = static_cast<double>(scene.GetSystem<eng::PhysicsWorld>().Colliders().size());
  state.counters["rails"] = static_cast<double>(player.rails.size());
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  eng::log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_Frame)
    ->ArgNames({"long", "state"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
