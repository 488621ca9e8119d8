#pragma once
// Plays the way a person would, through pointer input only: waits a moment,
// taps an empty part of the screen to start, then holds the pointer down and
// drags it sideways to steer along the level's authored route, letting go
// and taking hold again at the centre when it runs out of screen.

#include "platform/core/math.h"

namespace eng {
class Scene;
}

class RouteBot {
public:
  // Called before every frame: feeds this frame's pointer events.
  void BeforeFrame(eng::Scene& scene);

private:
  void Steer(eng::Scene& scene);
  void Release(eng::Scene& scene);
  // The yaw that points the character at the route a little ahead of it.
  bool DesiredYaw(float& yaw);

  int frames_ = 0;
  int tapFrame_ = -1;
  bool pressed_ = false;
  eng::Vec2 pointer_{0.0f};
  float target_ = 0;  // the steering target the pointer has set
  size_t routeIndex_ = 0;
};
