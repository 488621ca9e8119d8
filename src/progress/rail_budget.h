#pragma once
// What the shop's rail line sets: the rail layer's budget. Declared here so
// that the shop holds the rail layer (`createRail` in the scene data) without
// including the player's folder; CreateRail is the one implementation.

#include "platform/core/component.h"

class RailBudget : public eng::Component {
public:
  // A full budget of `value` rails.
  virtual void UpdateRailCount(int value) = 0;
};
