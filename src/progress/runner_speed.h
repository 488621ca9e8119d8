#pragma once
// What the shop's speed line sets: the runner's speed grade. Declared here so
// that the shop applies it without including the player's folder;
// PlayerController provides it.

#include "foundation/service_locator.h"

class RunnerSpeed {
public:
  // The runner in the scene, or null.
  static RunnerSpeed* Find() { return ServiceLocator<RunnerSpeed>::Find(); }
  // The runner; throws eng::NullReference when the scene has none.
  static RunnerSpeed& Get() { return ServiceLocator<RunnerSpeed>::Get("PlayerController"); }

  // Forward speed and drop speed of the current grade.
  virtual void InitData(float value, float dropSpeed) = 0;

protected:
  ~RunnerSpeed() = default;
};
