#pragma once
// The running HUD beside the rail gauge: the rails left as a number, the
// gauge turning red and pulsing once the budget runs low, and a bar that
// fills from the level's start to its finish line, so the player knows both
// how much track is left to lay and how far there is to go.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class RunHud : public eng::Component {
public:
  eng::Ref<eng::Text> railText;        // the rails left, in digits
  eng::Ref<eng::Image> railFill;       // the gauge's fill, recoloured when low
  eng::Ref<eng::Transform> gauge;      // pulsed when low
  eng::Ref<eng::Image> progressFill;   // start to finish line
  eng::Ref<eng::Transform> runner;     // whose way to the finish is measured
  float lowShare = 0.15f;              // below this share of the budget the gauge warns
  eng::Color lowColor{0.95f, 0.2f, 0.16f, 1.0f};
  float pulseRate = 3.0f;              // pulses a second while low
  float pulseScale = 0.08f;            // how much bigger the gauge swells at a pulse's peak

  static void Reflect(eng::TypeBuilder<RunHud>& t);

  void Start() override;
  void Update() override;

  // True while the budget is below `lowShare` of its maximum (and not empty of a maximum).
  bool Low() const { return low_; }
  // 0 at the start line, 1 at the finish line.
  float Progress() const { return progress_; }

private:
  eng::Color normalColor_{1.0f};
  eng::Vec3 start_{0.0f};
  bool low_ = false;
  float progress_ = 0.0f;
  float pulseTime_ = 0.0f;
};
