#pragma once
// Knows the carriages in train order and hands out the train's free slots,
// front carriage first, bottom layer first.

#include <optional>
#include <vector>

#include "cargo/carriage.h"
#include "foundation/singleton_manager.h"

class CarriageManage : public SingletonManager<CarriageManage> {
public:
  eng::Ref<eng::Transform> carriageParent;  // its direct children are the carriages
  std::vector<eng::Ref<Carriage>> carriages;

  static void Reflect(eng::TypeBuilder<CarriageManage>& t);

  void Start() override;
  // The next free slot; on success Parent() is the carriage it belongs to.
  std::optional<eng::Vec3> GetPos();
  eng::Transform* Parent() const { return parent.Get(); }

private:
  eng::Ref<eng::Transform> parent;
};
