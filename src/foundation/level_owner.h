#pragma once
// The level in play as the folders below the session see it: the character
// lines up with its end point, the HUD measures the way to its finish line,
// the result buttons change it. LevelManager implements it.

#include "foundation/service_locator.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class LevelOwner {
public:
  // The level manager in the scene, or null.
  static LevelOwner* Find() { return ServiceLocator<LevelOwner>::Find(); }
  // The level manager; throws eng::NullReference when the scene has none.
  static LevelOwner& Get() { return ServiceLocator<LevelOwner>::Get("LevelManager"); }

  virtual eng::GameObject* CurrentLevel() const = 0;
  // The point the character lines up with at the end of the current level.
  virtual eng::Ref<eng::Transform> PlayerEndPos() const = 0;
  virtual void NextLevel() = 0;
  virtual void RestartLevel() = 0;

protected:
  ~LevelOwner() = default;
};
