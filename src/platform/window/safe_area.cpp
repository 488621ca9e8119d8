#include "platform/window/safe_area.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Page helpers; EM_JS defines C functions, so they live outside any namespace.
// Side 0..3: left, bottom, right, top. The page's values are CSS pixels; the
// canvas's drawing buffer may be denser (devicePixelRatio).
EM_JS(double, js_safe_area_side, (int side), {
  const a = Module.tracklayerSafeArea;
  const c = Module.canvas;
  if (!a || !c || !c.clientWidth || !c.clientHeight) return 0;
  const v = [a.left, a.bottom, a.right, a.top][side];
  const k = (side % 2 == 0) ? c.width / c.clientWidth : c.height / c.clientHeight;
  return Number.isFinite(v) && v > 0 ? v * k : 0;
});
#endif

namespace eng {

Scene::Insets ScreenSafeAreaInsets() {
#ifdef __EMSCRIPTEN__
  auto side = [](int which) { return static_cast<float>(js_safe_area_side(which)); };
  return {side(0), side(1), side(2), side(3)};
#else
  return {};
#endif
}

}  // namespace eng
