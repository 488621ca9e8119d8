#pragma once
// One static slot per concrete class, filled when the engine creates the
// component and emptied when it is destroyed. Nothing is created on demand.
//
// Subclasses that need work of their own at creation override Awake and
// begin with `if (!Register()) return;`: a rejected newcomer must not go on
// wiring listeners that hold it. Work at destruction overrides OnDestroy and
// calls the base step first.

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
  void Awake() override { Register(); }
  // Release step.
  void OnDestroy() override {
    if (instance.Raw() == static_cast<T*>(this)) instance.Reset();
  }

protected:
  // False for a second component of the class: the registered one stays, the
  // newcomer is destroyed (it gets no further step), so the slot never falls
  // empty by accident.
  bool Register() {
    if (instance && instance.Get() != static_cast<T*>(this)) {
      eng::log::Error("A second " + TypeName() + " was created; it is removed");
      GetScene().Destroy(*this);
      return false;
    }
    instance = static_cast<T*>(this);
    return true;
  }

private:
  static inline eng::Ref<T> instance;
};
