#pragma once
// Turns its object steadily about its own left axis (wheels, rollers) until
// the run reaches its end, then stops for good.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class Roll : public eng::Component {
public:
  bool stop = false;
  float rSpeed = 100;  // degrees per second

  static void Reflect(eng::TypeBuilder<Roll>& t);

  void FixedUpdate() override;
};
