#pragma once
// The run's owner as the folders below the session see it: the player and
// the rail layer end the run through it, the goods start their coin flights
// and find the sell points, the screen reads the state and the failure.
// GameManager implements it and is the only writer of the state.

#include "foundation/game_state.h"
#include "foundation/run_failure.h"
#include "foundation/service_locator.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace eng {
class GameObject;
}

class RunOwner {
public:
  // The session in the scene, or null.
  static RunOwner* Find() { return ServiceLocator<RunOwner>::Find(); }
  // The session; throws eng::NullReference when the scene has none.
  static RunOwner& Get() { return ServiceLocator<RunOwner>::Get("GameManager"); }

  virtual GameStateEnum State() const = 0;
  virtual void Complete() = 0;
  virtual void Finish() = 0;
  virtual void Fail(RunFailure cause) = 0;
  virtual RunFailure FailureCause() const = 0;

  virtual void CutCinemaCamera(int cine_Main, int cine_Level, float cutTime) = 0;
  virtual eng::Vec3 GetSellPos() const = 0;
  virtual void SaleStarted() = 0;
  virtual eng::Routine PickMoney(eng::GameObject* pos, int count, bool scale, int price, bool sale = false) = 0;

protected:
  ~RunOwner() = default;
};
