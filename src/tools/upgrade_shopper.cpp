/*
 * Picks the cheapest of three upgrade cards whose button can be pressed now. The player's money is
 * not read here: Interactable alone decides whether a card counts.
 */
#include "tools/upgrade_shopper.h"

#include <climits>

#include "platform/ui/button.h"
#include "progress/upgrade_manager.h"

eng::Button* CheapestAffordableCard() {
  UpgradeManager* shop = UpgradeManager::Instance();
  if (!shop) return nullptr;
  struct Card {
    eng::Button* button;
    int price;
  };
  const Card cards[] = {
      {shop->speed_Btn.Get(), shop->upgradeData_Speed.Current().NeedMoney},
      {shop->capacity_Btn.Get(), shop->upgradeData_Carriage.Current().NeedMoney},
      {shop->railCount_Btn.Get(), shop->upgradeData_RailCount.Current().NeedMoney},
  };
  eng::Button* best = nullptr;
  int bestPrice = INT_MAX;
  // The strict comparison keeps the earlier card when prices tie, so speed goes before capacity
  // and capacity before rail count.
  for (const Card& card : cards)
    if (card.button && card.button->Interactable() && card.price < bestPrice) {
      best = card.button;
      bestPrice = card.price;
    }
  return best;
}
