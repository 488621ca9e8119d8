/*
 * Sets up a headless game with a bot hooked into its loop, and the scratch folder its store can
 * live in.
 */
#include "bot_game.h"

#include <stdlib.h>

#include <filesystem>

namespace bench {

StoreFolder::StoreFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the final name into pattern; on failure path_ stays empty and the destructor
  // removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

StoreFolder::~StoreFolder() {
  if (Made()) std::filesystem::remove_all(path_);
}

namespace {

app::GameOptions FreshStore(const StoreFolder* folder) {
  app::GameOptions options;
  options.inMemoryPrefs = folder == nullptr;
  if (folder) {
    std::filesystem::remove_all(folder->Path() + "/prefs.sqlite3");
    options.prefsPath = folder->Path() + "/prefs.sqlite3";
  }
  return options;
}

}  // namespace

BotGame::BotGame(const StoreFolder* folder) : host(FreshStore(folder)), loop(host.GetScene()) {
  // The callback holds this, so the object must stay at its address.
  loop.SetBeforeFrame([this](eng::Scene& s) { bot.BeforeFrame(s); });
}

}  // namespace bench
