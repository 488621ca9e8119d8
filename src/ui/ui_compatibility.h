#pragma once
// Hands a value to the touch input's UI-compatibility switch. Our input
// layer always feeds the UI, so the switch is only remembered.

#include "platform/core/component.h"

class UICompatibility : public eng::Component {
public:
  void SetCompatibility(bool value) { compatibility_ = value; }
  bool Compatibility() const { return compatibility_; }

private:
  bool compatibility_ = true;
};
