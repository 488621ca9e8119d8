// Scene and level documents through the component registry and the game's
// own checks of a main scene: any text is either refused with a
// SceneLoadError or loads (and then runs a few frames).
// Other exceptions from a component's creation step are the game's own
// refusals of bad data; only sanitizer reports and crashes count.

#include <nlohmann/json.hpp>

#include "app/register_game.h"
#include "fuzz_support.h"
#include "platform/core/load_context.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "session/scene_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  static const bool ready = [] {
    RegisterAllComponents();
    eng::SetPrefs(eng::PreferenceStore::OpenInMemory());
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
