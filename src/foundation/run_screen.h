#pragma once
// What the world puts on the screen as it happens, for the folders below the
// UI: the rail gauge as rails are spent, the coin balance as goods are sold,
// the "+N" over a good taken. UIManager implements it.

#include "foundation/service_locator.h"
#include "platform/core/math.h"

class RunScreen {
public:
  // The UI manager in the scene, or null.
  static RunScreen* Find() { return ServiceLocator<RunScreen>::Find(); }
  // The UI manager; throws eng::NullReference when the scene has none.
  static RunScreen& Get() { return ServiceLocator<RunScreen>::Get("UI manager"); }

  virtual void UpdateImageFill(float value) = 0;
  virtual void RefreshMoney() = 0;
  // "+value" over `world`; nothing when the scene has no pop label.
  virtual void ShowPickup(const eng::Vec3& world, int value) = 0;

protected:
  ~RunScreen() = default;
};
