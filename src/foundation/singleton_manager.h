#pragma once
// One static slot per concrete class, filled when the engine creates the
// component and emptied when it is destroyed. Nothing is created on demand.
//
// Subclasses that need work of their own at creation or destruction override
// Awake / OnDestroy and call the base step first.

#include "foundation/base_behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

template <class T>
class SingletonManager : public BaseBehaviour {
public:
  // The registered component, or null.
  static T* Instance() { return instance.Get(); }
  // A component is registered and still alive.
  static bool IsInitialized() { return static_cast<bool>(instance); }

  // Registration step.
  void Awake() override {
    if (instance && instance.Get() != static_cast<T*>(this)) {
      // A second component of a singleton class: the registered one stays,
      // the newcomer goes, so the slot never falls empty by accident.
      eng::log::Info("A second " + TypeName() + " was created; it is removed");
      GetScene().Destroy(*this);
      return;
    }
    instance = static_cast<T*>(this);
  }
  // Release step.
  void OnDestroy() override {
    if (instance.Raw() == static_cast<T*>(this)) instance.Reset();
  }

private:
  static inline eng::Ref<T> instance;
};
