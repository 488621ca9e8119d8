#include "cargo/coin_collect.h"

#include "foundation/name_code.h"
#include "platform/physics/collider.h"
#include "session/game_manager.h"

void CoinCollect::OnTriggerEnter(eng::Collider& other) {
  if (other.GetGameObject().CompareTag(NameCode::Player))
    StartCoroutine(GameManager::Instance()->PickMoney(&GetGameObject(), 1, true, 10));
}
