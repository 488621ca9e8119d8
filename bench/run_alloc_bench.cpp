// Heap allocations of the main thread over a whole run of level 1 played by
// the route bot, as `sim --bot` plays it (the run report watching every
// frame), with the in-memory store and with a store file. alloc_counter
// counts operator new and the C allocators; worker threads (the level files
// parsed ahead while the scene loads) are not counted.
//
// Reported: all of the run's frames, frames 400-1000 (the run under way, the
// scene long loaded) per frame, and where the allocations of those frames
// fall: frames that laid a rail, frames that credited coins (a store
// commit), and the rest.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "alloc_counter.h"
#include "bot_game.h"
#include "app/run_report.h"
#include "platform/core/log.h"
#include "player/player_controller.h"
#include "progress/data_manager.h"
#include "session/game_manager.h"

namespace {

constexpr int kMaxFrames = 6000;
constexpr int kFrom = 400, kTo = 1000;

void BM_RunAllocations(benchmark::State& state) {
  const bool onDisk = state.range(0) != 0;
  std::optional<bench::StoreFolder> folder;
  if (onDisk) {
    folder.emplace("tracklayer-allocs");
    if (!folder->Made()) {
      state.SkipWithError("cannot make a temporary folder");
      return;
    }
  }
  eng::log::SetEnabled(false);
  std::uint64_t whole = 0, steady = 0, rails = 0, coins = 0, other = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    bench::BotGame game(folder ? &*folder : nullptr);
    eng::HeadlessLoop& loop = game.loop;
    app::RunReport report(game.host.GetScene());
    int frame = 0;
    for (; frame < kMaxFrames && GameManager::Instance()->gameState != GameStateEnum::Finish; ++frame) {
      const std::size_t railsBefore = PlayerController::Instance()->rails.size();
      const int moneyBefore = DataManager::gameData().player.Money;
      const std::uint64_t before = bench::ThreadAllocationCount();
      loop.Step();
      report.AfterFrame();
      const std::uint64_t made = bench::ThreadAllocationCount() - before;
      whole += made;
      if (frame < kFrom || frame >= kTo) continue;
      steady += made;
      if (PlayerController::Instance()->rails.size() != railsBefore) rails += made;
      else if (DataManager::gameData().player.Money != moneyBefore) coins += made;
      else other += made;
    }
    frames += frame;
  }
  eng::log::SetEnabled(true);
  const auto runs = static_cast<double>(state.iterations());
  const double steadyFrames = static_cast<double>(kTo - kFrom) * runs;
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["allocs_run"] = static_cast<double>(whole) / runs;
  state.counters["allocs_per_frame_run"] = static_cast<double>(whole) / static_cast<double>(frames);
  state.counters["allocs_per_frame_400_1000"] = static_cast<double>(steady) / steadyFrames;
  state.counters["in_rail_frames"] = static_cast<double>(rails) / runs;
  state.counters["in_coin_frames"] = static_cast<double>(coins) / runs;
  state.counters["in_other_frames"] = static_cast<double>(other) / runs;
  state.SetLabel(onDisk ? "store file" : "in-memory store");
}

}  // namespace

BENCHMARK(BM_RunAllocations)->ArgName("file")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
