// Level 1 played through by the route bot, once with the in-memory store and
// once with a store file: every coin and every landed good saves, and those
// frames must not stall on the disk. Reports the median, 99th percentile and
// worst frame of the run, and how many frames it took.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bot_game.h"
#include "platform/core/log.h"
#include "session/game_manager.h"

namespace {

constexpr int kMaxFrames = 6000;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_SavedRun(benchmark::State& state) {
  const bool onDisk = state.range(0) != 0;
  std::optional<bench::StoreFolder> folder;
  if (onDisk) {
    folder.emplace("tracklayer-save");
    if (!folder->Made()) {
      state.SkipWithError("cannot make a temporary folder");
      return;
    }
  }
  std::vector<double> frameUs;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BotGame game(folder ? &*folder : nullptr);
    eng::HeadlessLoop& loop = game.loop;
    state.ResumeTiming();
    for (int i = 0; i < kMaxFrames && GameManager::Instance()->gameState != GameStateEnum::Finish; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      loop.Step();
      frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  if (frameUs.empty()) return;
  state.counters["median_us"] = Percentile(frameUs, 0.5);
  state.counters["p99_us"] = Percentile(frameUs, 0.99);
  state.counters["max_us"] = *std::max_element(frameUs.begin(), frameUs.end());
  state.counters["frames"] = static_cast<double>(frameUs.size()) / static_cast<double>(state.iterations());
  state.SetLabel(onDisk ? "store file" : "in-memory store");
  eng::log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_SavedRun)->ArgName("file")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
