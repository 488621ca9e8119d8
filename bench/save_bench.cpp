// Level 1 played through by the route bot, once with the in-memory store and
// once with a store file: every coin and every landed good saves, and those
// frames must not stall on the disk. Reports the median, 99th percentile and
// worst frame of the run, and how many frames it took.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "session/game_manager.h"
#include "tools/route_bot.h"

namespace {

constexpr int kMaxFrames = 6000;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_SavedRun(benchmark::State& state) {
  const bool onDisk = state.range(0) != 0;
  std::string dir;
  if (onDisk) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tracklayer-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      state.SkipWithError("cannot make a temporary folder");
      return;
    }
    dir = pattern;
  }
  std::vector<double> frameUs;
  for (auto _ : state) {
    state.PauseTiming();
    app::GameOptions options;
    options.inMemoryPrefs = !onDisk;
    if (onDisk) {
      std::filesystem::remove_all(dir + "/prefs.sqlite3");
      options.prefsPath = dir + "/prefs.sqlite3";
    }
    app::GameHost host(options);
    eng::Scene& scene = host.GetScene();
    eng::HeadlessLoop loop(scene);
    RouteBot bot;
    loop.SetBeforeFrame([&](eng::Scene& s) { bot.BeforeFrame(s); });
    state.ResumeTiming();
    for (int i = 0; i < kMaxFrames && GameManager::Instance()->gameState != GameStateEnum::Finish; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      loop.Step();
      frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  if (onDisk) std::filesystem::remove_all(dir);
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
