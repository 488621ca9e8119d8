#pragma once
// What the browser page may call besides the status (web_status.h), from
// JavaScript through Module.ccall:
//   tracklayer_ui_rects()         the screen interface as it stands: every
//                                 element drawn on a screen canvas, by name,
//                                 with its box in drawable pixels from the
//                                 bottom-left (JSON), so a test can see where
//                                 the bars lie;
//   tracklayer_set_vibration(on)  the vibration switch ("VibratorEnable").
// Outside the browser this is nothing.

#include <string>

namespace eng {
class Scene;
}

namespace app {

// The JSON tracklayer_ui_rects() returns, for `scene`.
std::string ScreenUiRectsJson(eng::Scene& scene);

}  // namespace app
