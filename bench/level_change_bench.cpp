// The frame that changes the level: Next level pressed on the level before,
// then that frame run. For level 1 (to:0), the longest shipped level, the
// last of the list (to:1), and the generated 10 km level of the benchmark
// assets (to:2). Two frames at 60 Hz is the budget.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "bench_levels.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "session/level_manager.h"

namespace {

void BM_LevelChange(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int to = kind == 0 ? 1 : kind == 1 ? bench::LastShippedLevel() : bench::LongLevel();
  for (auto _ : state) {
    state.PauseTiming();
    {
      app::GameOptions options;
      options.inMemoryPrefs = true;
      options.level = to > 1 ? to - 1 : 2;
      if (kind == 2) options.dataDir = bench::LongAssetDir();
      app::GameHost host(options);
      eng::HeadlessLoop loop(host.GetScene());
      loop.Run(3);
      LevelManager& levels = *LevelManager::Instance();
      if (to == 1) levels.SetLevelNum(0);  // Next level then loads level 1
      state.ResumeTiming();
      levels.NextLevel();
      loop.Step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  eng::log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_LevelChange)->ArgName("to")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
