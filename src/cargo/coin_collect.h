#pragma once
// A coin pick-up in a level: touched by the character it vanishes and sends
// one coin to the counter, worth 10.

#include "platform/core/component.h"

class CoinCollect : public eng::Component {
public:
  void OnTriggerEnter(eng::Collider& other) override;
};
