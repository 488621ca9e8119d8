#include "cargo/carriage_manage.h"

#include "platform/core/game_object.h"

void CarriageManage::Start() {
  // Children without a carriage (the locomotive under the same holder) are passed over.
  for (eng::Transform* child : carriageParent->Children())
    if (Carriage* c = child->GetGameObject().GetComponent<Carriage>()) carriages.emplace_back(c);
}

std::optional<eng::Vec3> CarriageManage::GetPos() {
  for (auto& carriage : carriages) {
    if (!carriage || carriage->IsFull()) continue;
    const std::optional<eng::Vec3> slot = carriage->GetPos();
    parent = &carriage->GetTransform();
    return slot;
  }
  return std::nullopt;
}
