/*
 * Looks up the coin icon and label by name under the panel, then copies the saved balance into the
 * label.
 */
#include "ui/res_manager.h"

#include "foundation/name_code.h"
#include "foundation/search_utils.h"
#include "progress/data_manager.h"

void ResManager::Awake() {
  BaseUIManager::Awake();
  UICoin = SearchUtils::LFirstOrDefault<eng::Transform>(GetTransform(), NameCode::UICoinIcon);
  coinCount = SearchUtils::LFirstOrDefault<eng::Text>(GetTransform(), NameCode::UICoinCount);
  // Needs coinCount, so it comes after the lookups.
  RefreshMoney();
}

void ResManager::RefreshMoney() { coinCount->SetText(std::to_string(DataManager::gameData().player.Money)); }
