#pragma once
// On the restart panel: says why the run failed each time the panel shows,
// from the cause the session recorded. For the budget, the hint points at
// the Rails card, whose grades raise it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/text.h"

class FailCause : public eng::Component {
public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> hint;
  eng::Ref<eng::GameObject> railsIcon;  // the Rails card's picture beside the hint: budget only
  std::string railsTitle = "Out of rails!";
  std::string railsHint = "Get a bigger rail budget with the Rails card";
  // Any failure volume that is neither water nor a gap.
  std::string fallTitle = "Off the track!";
  std::string fallHint = "Steer clear of water and gaps";
  std::string splashTitle = "Splash!";
  std::string splashHint = "Steer around the water";
  std::string gapTitle = "Fell in a gap!";
  std::string gapHint = "Steer around the gaps";

  static void Reflect(eng::TypeBuilder<FailCause>& t);

  void OnEnable() override;
  // True when the run that just failed ran out of rails (rather than fell).
  static bool RailsRanOut();
};
