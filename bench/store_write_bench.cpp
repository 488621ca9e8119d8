// The store's two writes of steady play, on a store file: a credit (the
// saved record) and a purchase (the record and a grade in one batch). Times
// them and reports the heap allocations of ours per write (`allocs`: calls
// of operator new; SQLite's own allocations go through malloc and are not
// counted), which after the first writes should be none.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "platform/prefs/preference_store.h"

namespace {

void BM_StoreWrite(benchmark::State& state) {
  const bool purchase = state.range(0) != 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "tracklayer-store-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  {
    auto store = eng::PreferenceStore::Open(pattern + "/prefs.sqlite3");
    store->SetKeepUnsaved(true);
    std::string record = R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":100000}})";
    const auto write = [&](int i) {
      record[record.size() - 3] = static_cast<char>('0' + i % 10);  // a new balance, same length
      if (!purchase) {
        store->SetString("Data", record);
        return;
      }
      eng::PreferenceStore::Batch batch(*store);
      store->SetString("Data", record);
      store->SetInt("PreRailCountGrade", 1 + i % 5);
      batch.Commit();
    };
    for (int i = 0; i < 16; ++i) write(i);  // the buffers grow once
    const std::uint64_t before = bench::AllocationCount();
    int i = 0;
    for (auto _ : state) write(i++);
    state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(i);
  }
  std::filesystem::remove_all(pattern);
  state.SetLabel(purchase ? "purchase" : "credit");
}

}  // namespace

BENCHMARK(BM_StoreWrite)->ArgName("purchase")->Arg(0)->Arg(1);
