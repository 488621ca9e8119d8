#pragma once
// The tap-to-start hand: swings between x = -122 and x = 138 for as long as
// it is shown, starting afresh each time it is enabled.

#include "platform/core/component.h"

class TapToStart : public eng::Component {
public:
  void OnEnable() override;

private:
  eng::Routine Swing();
};
