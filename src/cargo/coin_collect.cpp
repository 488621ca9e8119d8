#include "cargo/coin_collect.h"

#include "foundation/name_code.h"
#include "platform/physics/collider.h"
#include "session/game_manager.h"
#include "ui/pickup_pop.h"

void CoinCollect::OnTriggerEnter(eng::Collider& other) {
  if (!other.GetGameObject().CompareTag(NameCode::Player)) return;
  PickupPop::Show(GetTransform().Position(), 10);
  StartCoroutine(GameManager::Instance()->PickMoney(&GetGameObject(), 1, true, 10));
}
