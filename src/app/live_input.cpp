/*
 * Passes queued window events to the scene's input, one frame's share per Feed, and tallies what
 * it passes on. While a bot is present it adds its own pointer after those events, until a queued
 * event that TakesOver accepts removes it for good.
 */
#include "app/live_input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/input_batch.h"
#include "platform/core/scene.h"

namespace app {

bool TakesOver(const eng::InputEvent& e) {
  using Type = eng::InputEvent::Type;
  switch (e.type) {
    case Type::MouseDown:
    case Type::TouchDown:
    case Type::PadDown: return true;
    case Type::KeyDown: return e.key != eng::Key::F11;  // F11 only toggles fullscreen
    // The sign is dropped, so a push either way counts; exactly 0.5 does not.
    case Type::PadAxis: return std::abs(e.value) > 0.5f;
    default: return false;
  }
}

void LiveInput::Feed(eng::Scene& scene) {
  eng::Input& input = scene.GetInput();
  // Returns with the queue untouched and uncounted, so the press that ended the bot's play is
  // still there for the next Feed.
  if (bot_ && std::any_of(pending_.begin(), pending_.end(), TakesOver)) {
    bot_.reset();
    if (input.GetMouseButton(0)) input.MouseUp(0, input.MousePosition());  // the bot's finger
    return;
  }
  const auto taken = static_cast<std::ptrdiff_t>(eng::EventsForOneFrame(pending_));
  for (auto e = pending_.begin(); e != pending_.begin() + taken; ++e) {
    eng::ApplyInputEvent(*e, input);
    Count(*e);
  }
  // Only the applied front part goes; the rest keeps its order for the next frame.
  pending_.erase(pending_.begin(), pending_.begin() + taken);
  if (bot_) bot_->BeforeFrame(scene);
}

void LiveInput::Count(const eng::InputEvent& e) {
  using Type = eng::InputEvent::Type;
  switch (e.type) {
    case Type::MouseDown:
    case Type::TouchDown:
    case Type::KeyDown:
    case Type::PadDown: ++fed_.presses; break;
    case Type::MouseMove:
    case Type::TouchMove: ++fed_.moves; break;
    case Type::MouseUp:
    case Type::TouchUp:
    case Type::KeyUp:
    case Type::PadUp: ++fed_.releases; break;
    default: break;
  }
}

}  // namespace app
