#pragma once
// Brings the game up: registers every component, installs the preference
// store, applies the start-up options and loads the main scene. Shared by
// the window, the headless simulation and the tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"

namespace app {

// The game's own scene, under the assets folder.
inline constexpr const char* kMainScene = "scenes/main.json";

struct GameOptions {
  std::string prefsPath;        // empty: see inMemoryPrefs
  bool inMemoryPrefs = false;   // a throwaway store (simulations, tests)
  std::string dataDir;          // the assets folder; empty: the built-in one
  std::optional<int> level;     // stored as the level number before the scene loads
  std::uint64_t seed = 0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Runs once the store is installed and the level stored, before the scene
  // loads: a replay writes its recorded start state, a recording reads it.
  std::function<void(eng::PreferenceStore&)> beforeLoad;
  std::string scene = kMainScene;  // the scene document to load (see SceneOptionPath)
  bool devTools = false;  // also load scenes/dev.json (developer keys, frame-rate label) and keep the log on
  bool saveNotice = false;  // also load scenes/save_notice.json (a line on screen while saves fail)
  // Level templates (and any other TemplateAsset field's) are read when first
  // played instead of with the scene: a browser's start shows its first
  // picture without reading the levels it does not play.
  bool templatesOnDemand = false;
};

// The scene document a --scene value names: a bare name is a scene of the
// assets folder ("tools" is scenes/tools.json); anything with a "/" or
// ending in ".json" is a file, relative to the working directory.
std::string SceneOptionPath(const std::string& value);

class GameHost {
public:
  // Throws eng::PrefsError for a store that cannot be opened and
  // eng::SceneLoadError for scene data that cannot be loaded.
  explicit GameHost(const GameOptions& options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  eng::Scene& GetScene() { return *scene_; }

private:
  std::unique_ptr<eng::PreferenceStore> previousPrefs_;
  std::string previousAssetRoot_;
  std::unique_ptr<eng::Scene> scene_;
};

}  // namespace app
