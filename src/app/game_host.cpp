#include "app/game_host.h"

#include <filesystem>

#include "app/product.h"
#include "app/register_game.h"
#include "foundation/name_code.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs.h"
#include "session/scene_check.h"

namespace app {

std::string SceneOptionPath(const std::string& value) {
  const bool file = value.find('/') != std::string::npos || value.ends_with(".json");
  return file ? std::filesystem::absolute(value).string() : "scenes/" + value + ".json";
}

GameHost::GameHost(const GameOptions& options) {
  RegisterAllComponents();
  eng::SetProductName(kProductName);
  std::unique_ptr<eng::PreferenceStore> store =
      options.inMemoryPrefs ? eng::PreferenceStore::OpenInMemory()
                            : eng::PreferenceStore::Open(options.prefsPath.empty() ? eng::DefaultPreferencePath()
                                                                                   : options.prefsPath);
  // A write the disk refuses stays in memory and is reported, and the game goes on.
  store->SetKeepUnsaved(true);
  previousPrefs_ = eng::SetPrefs(std::move(store));
  previousAssetRoot_ = eng::AssetRoot();
  if (!options.dataDir.empty()) eng::SetAssetRoot(options.dataDir);
  if (options.level) eng::Prefs().SetInt(NameCode::LevelNum, *options.level);
  eng::random::Seed(options.seed);
  scene_ = std::make_unique<eng::Scene>("Main");
  scene_->SetScreenSize(options.screenWidth, options.screenHeight);
  // For this scene's documents only; a template deferred now loads whenever it is first used.
  struct OnDemand {
    bool previous;
    ~OnDemand() { eng::SetTemplatesOnDemand(previous); }
  } onDemand{eng::SetTemplatesOnDemand(options.templatesOnDemand)};
  try {
    if (options.beforeLoad) options.beforeLoad(eng::Prefs());
    // The game's own scene is checked whole at load; other scenes (the tools)
    // carry none of its managers.
    if (options.scene == kMainScene)
      eng::LoadScene(*scene_, options.scene, scene_check::MainScene);
    else
      eng::LoadScene(*scene_, options.scene);
    if (options.saveNotice) eng::LoadScene(*scene_, "scenes/save_notice.json");
    if (options.devTools) {
      eng::LoadScene(*scene_, "scenes/dev.json");
      eng::log::SetEnabled(true);  // the developer keys report in the log
    }
  } catch (...) {
    scene_.reset();
    eng::SetPrefs(std::move(previousPrefs_));
    eng::SetAssetRoot(previousAssetRoot_);
    eng::log::SetEnabled(true);
    throw;
  }
}

GameHost::~GameHost() {
  scene_.reset();
  eng::SetPrefs(std::move(previousPrefs_));
  eng::SetAssetRoot(previousAssetRoot_);
  eng::log::SetEnabled(true);
}

}  // namespace app
