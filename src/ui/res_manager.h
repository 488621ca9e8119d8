#pragma once
// The money panel: the coin balance next to the coin icon that flying
// coins aim at. It refreshes the balance every frame.

#include "platform/ui/text.h"
#include "ui/base_ui_manager.h"

class ResManager : public BaseUIManager {
public:
  eng::Ref<eng::Transform> UICoin;  // the "CoinIcon" transform
  eng::Ref<eng::Text> coinCount;    // the "CoinCount" label

  void Awake() override;
  void Update() override { RefreshMoney(); }
  void RefreshMoney();
};
