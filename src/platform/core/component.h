#pragma once
// Base of every behaviour attached to a scene object. The scene calls the
// lifecycle steps in this order: Awake (creation), OnEnable, Start (once,
// before the first Update), then every frame FixedUpdate / Update /
// LateUpdate, OnTriggerEnter on contacts, OnDisable, OnDestroy.

#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class Collider;

// Which per-frame steps a concrete class overrides; the scene keeps only those
// components in its per-frame lists, so idle components cost nothing.
enum ComponentCallbacks : std::uint32_t {
  kCallsUpdate = 1u << 0,
  kCallsLateUpdate = 1u << 1,
  kCallsFixedUpdate = 1u << 2,
};

class Component : public Object {
public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Awoken() const { return awoken_; }

  // The registered type name ("PlayerController"), or the C++ name if unregistered.
  const std::string& TypeName() const;

  // Resumable routines owned by this component: the first step runs inside
  // this call; they stop when the object is deactivated or destroyed.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Lifecycle steps, overridden by behaviours.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  std::uint32_t callbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
};

// Compile-time detection of overridden per-frame steps (the member pointer's
// class is no longer Component once a class overrides it).
template <class T>
constexpr std::uint32_t CallbacksOf() {
  std::uint32_t c = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) c |= kCallsUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) c |= kCallsLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) c |= kCallsFixedUpdate;
  return c;
}

}  // namespace eng
