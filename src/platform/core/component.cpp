/*
 * Reaches the transform, scene and routines through the owning object, so those calls need the
 * owner to be set, and hands changes of the enabled flag to the scene.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace eng {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or on an inactive object only the flag changes, and the scene is not told.
  if (!owner_ || !owner_->ActiveInHierarchy() || !awoken_) return;
  // Disabling just the component leaves its coroutines running.
  if (enabled)
    owner_->GetScene().ActivateComponent(*this);
  else
    owner_->GetScene().DeactivateComponent(*this, /*stopRoutines=*/false);
}

bool Component::IsActiveAndEnabled() const { return enabledCalled_; }

const std::string& Component::TypeName() const {
  if (const TypeInfo* info = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)))) return info->name;
  static thread_local std::string fallback;
  // The returned reference holds this name only until the next unregistered lookup on the same
  // thread.
  fallback = typeid(*this).name();
  return fallback;
}

RoutineId Component::StartCoroutine(Routine routine) {
  return GetScene().Routines().Start(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { GetScene().Routines().Stop(id); }
void Component::StopAllCoroutines() { GetScene().Routines().StopAll(*this); }

}  // namespace eng
