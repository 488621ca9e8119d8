#pragma once
// Developer key: D erases every entry of the preference store (the saved
// record, level number, upgrade grades and switches), after one log line.
// Present only in developer runs (`tracklayer play --dev`).

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"

class GameTest : public eng::Component {
public:
  static void Reflect(eng::TypeBuilder<GameTest>& /*t*/) {}
  void Update() override;
};
