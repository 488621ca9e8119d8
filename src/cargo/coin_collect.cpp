/*
 * When a collider with the player tag enters, shows the pick-up if there is a run screen and
 * starts the PickMoney coroutine for this object.
 */
#include "cargo/coin_collect.h"

#include "foundation/name_code.h"
#include "foundation/run_owner.h"
#include "foundation/run_screen.h"
#include "platform/physics/collider.h"

void CoinCollect::OnTriggerEnter(eng::Collider& other) {
  if (!other.GetGameObject().CompareTag(NameCode::Player)) return;
  if (RunScreen* screen = RunScreen::Find()) screen->ShowPickup(GetTransform().Position(), 10);
  StartCoroutine(RunOwner::Get().PickMoney(&GetGameObject(), 1, true, 10));
}
