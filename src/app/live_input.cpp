#include "app/live_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace app {

bool TakesOver(const eng::InputEvent& e) {
  using Type = eng::InputEvent::Type;
  switch (e.type) {
    case Type::MouseDown:
    case Type::TouchDown:
    case Type::PadDown: return true;
    case Type::KeyDown: return e.key != eng::Key::F11;  // F11 only toggles fullscreen
    case Type::PadAxis: return std::abs(e.value) > 0.5f;
    default: return false;
  }
}

void LiveInput::Feed(eng::Scene& scene) {
  eng::Input& input = scene.GetInput();
  if (bot_ && std::any_of(pending_.begin(), pending_.end(), TakesOver)) {
    bot_.reset();
    if (input.GetMouseButton(0)) input.MouseUp(0, input.MousePosition());  // the bot's finger
    return;
  }
  for (const eng::InputEvent& e : pending_) eng::ApplyInputEvent(e, input);
  pending_.clear();
  if (bot_) bot_->BeforeFrame(scene);
}

}  // namespace app
