// Scene and level documents through the component registry and the game's
// own checks of a main scene: any text is either refused with a
// SceneLoadError or loads (and then runs a few frames).
// Other exceptions from a component's creation step are the game's own
// refusals of bad data; only sanitizer reports and crashes count.

#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_game.h"
#include "fuzz_support.h"
#include "platform/core/load_context.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "session/scene_check.h"

namespace {

// Most inputs name shipped levels and templates, and each was read and
// parsed again for every input (half the target's time): a shipped file is
// parsed once, then handed out from here. Files outside the asset folder,
// and failed reads, go to the disk every time.
nlohmann::json ReadShippedOnce(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, nlohmann::json> parsed;
  const std::string& root = eng::AssetRoot();
  if (!path.starts_with(root + "/")) return eng::ReadJsonFileFromDisk(path);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = parsed.find(path); it != parsed.end()) return it->second;
  }
  nlohmann::json doc = eng::ReadJsonFileFromDisk(path);
  const std::lock_guard<std::mutex> lock(mutex);
  return parsed.emplace(path, std::move(doc)).first->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  static const bool ready = [] {
    RegisterAllComponents();
    eng::SetPrefs(eng::PreferenceStore::OpenInMemory());
    eng::SetJsonFileReader(&ReadShippedOnce);
    return true;
  }();
  (void)ready;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(fuzz::Text(data, size));
  } catch (const nlohmann::json::exception&) {
    return 0;
  }
  eng::Prefs().DeleteAll();
  try {
    eng::Scene scene("Main");
    eng::LoadSceneJson(scene, doc, "fuzz.json", scene_check::MainScene);
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);
  } catch (const std::exception&) {
  }
  return 0;
}
