#pragma once
// What a windowed game feeds before each logic frame: the input events
// polled since the last one or, with the bot playing, the bot's pointer until
// the person takes over with a press of any kind (a touch, click, key other
// than F11, gamepad button or a stick pushed past half way; moving the mouse
// alone does not). At the hand-over the bot lets go in that frame and the
// person's input comes in the next, so a press is never lost in the bot's
// release. A frame takes the polled events only up to one that would undo an
// earlier one's press (see input_batch.h); the rest wait for the next frame.

#include <memory>
#include <vector>

#include "platform/core/input_event.h"
#include "tools/route_bot.h"

namespace eng {
class Scene;
}

namespace app {

bool TakesOver(const eng::InputEvent& e);

class LiveInput {
public:
  explicit LiveInput(bool bot) : bot_(bot ? std::make_unique<RouteBot>() : nullptr) {}

  // The window appends what it polls here.
  std::vector<eng::InputEvent>& Pending() { return pending_; }
  // Feeds the scene's input for its next frame.
  void Feed(eng::Scene& scene);
  bool BotPlaying() const { return bot_ != nullptr; }

  // The live events fed to the game so far, by kind (for --frame-file).
  struct Tally {
    int presses = 0;   // mouse buttons, touches, keys and gamepad buttons going down
    int moves = 0;     // the mouse or a finger moving
    int releases = 0;  // and coming up
  };
  const Tally& Fed() const { return fed_; }

private:
  void Count(const eng::InputEvent& e);

  std::vector<eng::InputEvent> pending_;
  Tally fed_;
  std::unique_ptr<RouteBot> bot_;
};

}  // namespace app
