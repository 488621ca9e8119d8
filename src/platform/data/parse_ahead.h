#pragma once
// Reads and parses JSON files on worker threads ahead of their use.
//
// A scene document names its templates by file ({"asset": "levels/x.json"});
// a scene naming dozens of large ones spent most of its loading parsing them
// one after another. The loader hands the whole list over before it
// builds and then takes each document in its own order, so what it builds
// and the first error it reports (the file's own, rethrown) are as they were.
// Files never taken are parsed for nothing and dropped with this object.
// The workers keep at most kWindow files ahead of the furthest one asked
// for, so the parsed documents waiting in memory stay a handful, however
// many files the list holds.

#include <condition_variable>
#include <cstddef>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class ParseAhead {
public:
  // Starts on `paths` (full paths) at once; `threads` 0 picks from the cores.
  explicit ParseAhead(std::vector<std::string> paths, unsigned threads = 0);
  ~ParseAhead();  // files not yet started are skipped; the running ones finish
  ParseAhead(const ParseAhead&) = delete;
  ParseAhead& operator=(const ParseAhead&) = delete;

  // The document of `path`, once parsed (it waits), or nothing if `path` is
  // not on the list or was taken already. Throws the file's read or parse error.
  std::optional<nlohmann::json> Take(const std::string& path);

private:
  static constexpr std::size_t kWindow = 8;
  struct File {
    std::string path;
    std::packaged_task<nlohmann::json()> parse;
    std::future<nlohmann::json> result;
    bool taken = false;
  };
  void Work();

  std::vector<File> files_;
  std::mutex mutex_;               // guards the three below
  std::condition_variable moved_;  // wanted_ or stop_ changed
  std::size_t next_ = 0;           // the next file a worker starts
  std::size_t wanted_ = 0;         // one past the furthest file asked for
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace eng
