#pragma once
// Plays the way a person would, through pointer input only: waits a moment,
// taps an empty part of the screen to start, then holds the pointer down and
// drags it sideways to steer along the level's authored route, letting go
// and taking hold again at the centre when it runs out of screen.
//
// Over several levels it also taps Next level or Try again when a result
// panel shows, and before a run it can tap upgrade cards a shopper picks.

#include <functional>

#include "platform/core/math.h"

namespace eng {
class Scene;
class Button;
}  // namespace eng

class RouteBot {
public:
  // Picks the next card to buy before the start tap; null when done.
  using Shopper = std::function<eng::Button*()>;

  // Called before every frame: feeds this frame's pointer events.
  void BeforeFrame(eng::Scene& scene);

  // Tap Next level or Try again once a result panel is shown.
  void SetPressResults(bool on) { pressResults_ = on; }
  void SetShopper(Shopper shopper) { shopper_ = std::move(shopper); }

private:
  void Ready(eng::Scene& scene);
  void Ended(eng::Scene& scene);
  void Steer(eng::Scene& scene);
  void Release(eng::Scene& scene);
  // Presses over the button's middle; the release follows next frame.
  void PressButton(eng::Scene& scene, const eng::Button& button);
  // The yaw that points the character at the route a little ahead of it.
  bool DesiredYaw(float& yaw);

  bool pressResults_ = false;
  Shopper shopper_;
  int frames_ = 0;
  int actFrame_ = -1;       // when the next tap is due; -1: not planned yet
  bool pressed_ = false;
  bool onButton_ = false;   // the press is a tap on a button
  eng::Vec2 pointer_{0.0f};
  float target_ = 0;  // the steering target the pointer has set
  size_t routeIndex_ = 0;
};
