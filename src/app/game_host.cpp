#include "app/game_host.h"

#include "app/register_game.h"
#include "foundation/name_code.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "session/scene_check.h"

namespace app {

GameHost::GameHost(const GameOptions& options) {
  RegisterAllComponents();
  std::unique_ptr<eng::PreferenceStore> store =
      options.inMemoryPrefs ? eng::PreferenceStore::OpenInMemory()
                            : eng::PreferenceStore::Open(options.prefsPath.empty() ? eng::DefaultPreferencePath()
                                                                                   : options.prefsPath);
  previousPrefs_ = eng::SetPrefs(std::move(store));
  previousAssetRoot_ = eng::AssetRoot();
  if (!options.dataDir.empty()) eng::SetAssetRoot(options.dataDir);
  if (options.level) eng::Prefs().SetInt(NameCode::LevelNum, *options.level);
  eng::random::Seed(options.seed);
  scene_ = std::make_unique<eng::Scene>("Main");
  scene_->SetScreenSize(options.screenWidth, options.screenHeight);
  try {
    eng::LoadScene(*scene_, "scenes/main.json", scene_check::MainScene);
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
