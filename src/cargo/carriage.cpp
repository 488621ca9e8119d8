/*
 * Keeps the queue of free cargo slots of one carriage. The capacity event runs Init, which picks a
 * layout child by the shop's index and lets LoadPos rebuild the queue from that child's markers.
 * GetPos then takes slots off the front until the queue is empty.
 */
#include "cargo/carriage.h"

#include "cargo/diamond.h"
#include "foundation/event_center.h"
#include "foundation/name_code.h"
#include "platform/core/scene.h"
#include "progress/upgrade_manager.h"

void Carriage::OnEnable() {
  EventCenter::Instance()->AddEventListener(NameCode::UpgradeCapacityEvent, Action(this, &Carriage::Init));
}

void Carriage::OnDisable() {
  if (EventCenter* center = EventCenter::Instance())
    center->RemoveEventListener(NameCode::UpgradeCapacityEvent, Action(this, &Carriage::Init));
}

void Carriage::Init() {
  const UpgradeManager& shop = *UpgradeManager::Instance();
  parent = posParent->GetChild(shop.childIndex);
  layer = shop.layer;
  LoadPos();
}

void Carriage::LoadPos() {
  startPosList.clear();
  posQuene.clear();
  for (eng::Transform* marker : parent->Children()) startPosList.emplace_back(marker);
  // With no layers the queue stays empty, so IsFull() is true and GetPos() gives nothing.
  if (layer <= 0) return;
  for (int i = 0; i < layer; ++i)
    for (auto& marker : startPosList) {
      const eng::Vec3 p = marker->LocalPosition();
      // With the default height 0.45, layers 0, 1 and 2 get y 0.725, 1.175 and 1.625. The marker's
      // own y is never read.
      const eng::Vec3 slot(p.x, height * static_cast<float>(i) + 0.725f, p.z);
      marker->SetLocalPosition(slot);
      posQuene.push_back(slot);
    }
}

std::optional<eng::Vec3> Carriage::GetPos() {
  if (posQuene.empty()) return std::nullopt;
  const eng::Vec3 slot = posQuene.front();
  posQuene.pop_front();
  return slot;
}

void Carriage::ClearGem() {
  diamonds.clear();
  for (Diamond* d : GetGameObject().GetComponentsInChildren<Diamond>()) diamonds.emplace_back(d);
  for (auto& d : diamonds)
    if (d) GetScene().Destroy(d->GetGameObject());
}
