/*
 * Parses a fixed list of JSON files on worker threads and hands each document over through a
 * future. Workers claim files in list order by advancing next_, and Take raises wanted_, the mark
 * that limits how far they may run. The list is complete before the first worker starts and keeps
 * its size, so the mutex covers only the counters and the stop flag.
 */
#include "platform/data/parse_ahead.h"

#include <algorithm>

#include "platform/data/scene_loader.h"

namespace eng {

ParseAhead::ParseAhead(std::vector<std::string> paths, unsigned threads) {
  files_.reserve(paths.size());
  for (std::string& path : paths) {
    File& f = files_.emplace_back();
    f.path = std::move(path);
    f.parse = std::packaged_task<nlohmann::json()>([p = f.path] { return ReadJsonFile(p); });
    f.result = f.parse.get_future();
  }
  // A worker a core, four at most: beyond that they mostly wait on each
  // other's page faults, and slow the window opening beside them.
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(files_.size()));
  workers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

ParseAhead::~ParseAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  moved_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ParseAhead::Work() {
  for (;;) {
    std::size_t i = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // With nothing taken, files 0 to 7 may start; taking file 4 makes wanted_ 5, which allows
      // files up to 12.
      moved_.wait(lock, [this] { return stop_ || next_ >= files_.size() || next_ < wanted_ + kWindow; });
      if (stop_ || next_ >= files_.size()) return;
      i = next_++;
    }
    // An exception from the parse is stored in the future and rethrown by Take, so the worker
    // carries on with the next file.
    files_[i].parse();
  }
}

std::optional<nlohmann::json> ParseAhead::Take(const std::string& path) {
  const auto it = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.path == path; });
  if (it == files_.end() || it->taken) return std::nullopt;
  it->taken = true;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // This has to come before the wait below: asking for file 20 while only 0 to 7 may start would
    // otherwise wait for a parse that no worker can begin.
    wanted_ = std::max(wanted_, static_cast<std::size_t>(it - files_.begin()) + 1);
  }
  moved_.notify_all();
  return it->result.get();
}

}  // namespace eng
