// The frame that changes the level: Next level pressed on the level before,
// then that frame run. For level 1 (from the random draw past the list, here
// the same template list), the longest shipped level (5) and the generated
// 10 km level (6 of the benchmark assets). Two frames at 60 Hz is the budget.

#include <benchmark/benchmark.h>

#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "session/level_manager.h"

namespace {

void BM_LevelChange(benchmark::State& state) {
  const int to = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      app::GameOptions options;
      options.inMemoryPrefs = true;
      options.level = to > 1 ? to - 1 : 2;
      if (to > 5) options.dataDir = TRACKLAYER_LONG_ASSET_DIR;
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

BENCHMARK(BM_LevelChange)->ArgName("to")->Arg(1)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(5);
