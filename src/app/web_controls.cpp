/*
 * Describes the drawn screen interface as JSON and, in browser builds, exports functions that
 * JavaScript can call. The description comes from the canvas system's current draw list, so it
 * reflects what that list holds at the moment of the call. The exported functions are thin
 * wrappers over ScreenUiRectsJson and the vibration switch.
 */
#include "app/web_controls.h"

#include <nlohmann/json.hpp>

#include "feedback/vibrator_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/json_text_io.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

std::string ScreenUiRectsJson(eng::Scene& scene) {
  nlohmann::json elements = nlohmann::json::array();
  const eng::Scene::Insets& safe = scene.SafeAreaInsets();
  for (const eng::UiDrawItem& item : scene.GetSystem<eng::CanvasSystem>().DrawList()) {
    // World-space canvases are skipped, as their elements have no fixed box on the screen.
    if (!item.canvas->IsScreenSpace()) continue;
    const eng::RectTransform* rt = item.graphic->GetRectTransform();
    if (!rt || eng::ui::HasZeroScale(rt->GetTransform())) continue;  // pooled, hidden by scale
    const eng::UiRect r = eng::ui::ScreenRectOf(*rt);
    // A root element has no parent and gets an empty string, so the key is present in each entry.
    const eng::Transform* parent = rt->GetTransform().Parent();
    elements.push_back({{"name", item.graphic->GetGameObject().Name()},
                        {"parent", parent ? parent->GetGameObject().Name() : ""},
                        {"x", r.min.x}, {"y", r.min.y}, {"w", r.size.x}, {"h", r.size.y}});
  }
  return eng::DumpJson(nlohmann::json{
      {"screen", {scene.ScreenWidth(), scene.ScreenHeight()}},
      {"safeArea", {{"left", safe.left}, {"bottom", safe.bottom}, {"right", safe.right}, {"top", safe.top}}},
      {"elements", elements}});
}

#ifdef __EMSCRIPTEN__
// The text lives until the next call; JavaScript copies it at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tracklayer_ui_rects() {
  // Static so that the returned pointer outlives the call; a local string would be destroyed on
  // return.
  static std::string text;
  eng::Scene* scene = eng::Scene::Active();
  // Without an active scene the page receives the JSON literal null, which still parses.
  text = scene ? ScreenUiRectsJson(*scene) : "null";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tracklayer_set_vibration(int on) { VibratorManager::SetVibratorEnable(on != 0); }
#endif

}  // namespace app
