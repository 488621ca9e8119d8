#pragma once
// The whole-run benchmarks' game: the route bot playing the main scene
// headless from a fresh store, in memory or as a file in a scratch folder.

#include <optional>
#include <string>

#include "app/game_host.h"
#include "platform/loop/headless_loop.h"
#include "tools/route_bot.h"

namespace bench {

// A new scratch folder for a store file, removed with the object; empty
// (and Made() false) when none could be made.
class StoreFolder {
public:
  explicit StoreFolder(const std::string& prefix);
  ~StoreFolder();
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;
  bool Made() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// A game on a fresh store: the file `prefs.sqlite3` in `folder` (any earlier
// one removed first), or an in-memory store without a folder.
struct BotGame {
  explicit BotGame(const StoreFolder* folder);
  app::GameHost host;
  eng::HeadlessLoop loop;
  RouteBot bot;
};

}  // namespace bench
