#pragma once
// Lays the track behind the character: a sample of the character's position
// and rotation every `railDis` of travel, the newest `count` samples held
// back, and for each older one a pooled rail piece placed there, tilted onto
// the terrain, and the same point appended to the track spline. While
// playing every rail spends one unit of the budget; a rail due with an
// empty budget fails the run. After the finish line rails are free.

#include <deque>

#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"
#include "platform/spline/track_spline.h"
#include "progress/rail_budget.h"

class CreateRail : public RailBudget {
public:
  eng::Ref<eng::TrackSpline> trackSpline;
  std::deque<eng::Vec3> currentPos;       // samples waiting for their rail, oldest first
  std::deque<eng::Quat> currentRotation;  // their rotations, in the same order
  float offsetY = 0;
  int railCount = 0;     // rails left in the budget
  int railMaxCount = 0;  // the budget when full
  int count = 0;         // newest samples held back
  float railDis = 1;     // spacing of samples
  eng::Vec3 lastPos{0.0f};
  eng::Quat lastQuaternion{0.0f, 0.0f, 0.0f, 0.0f};

  static void Reflect(eng::TypeBuilder<CreateRail>& t);

  void Start() override;
  void Update() override;

  // Track spline back to its first two points; sample queues emptied.
  void Init();
  // A full budget of `value` rails.
  void UpdateRailCount(int value) override;
  // Turns a rail to lie on the "Terrain" below it (a 50-unit ray along its own down).
  void GetRailRotation(eng::GameObject& rail);

  // Rails laid since the run began, paid or free (for reports).
  int RailsLaid() const { return railsLaid_; }

private:
  void LayRail();
  int railsLaid_ = 0;
};
