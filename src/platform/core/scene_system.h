#pragma once
// A service that hooks into the frame (physics, tweens, UI events, cameras).
// Systems are created on first use through Scene::GetSystem<T>() and called
// at fixed points of the frame; see Scene::Frame for the order.

namespace eng {

class Scene;

class SceneSystem {
public:
  virtual ~SceneSystem() = default;
  // After every component's FixedUpdate of one fixed step: contacts, triggers.
  virtual void FixedStep(Scene& /*scene*/, float /*dt*/) {}
  // After input is read, before any Update: pointer events, clicks.
  virtual void EarlyUpdate(Scene& /*scene*/) {}
  // After Update and the routines: tweens.
  virtual void AfterRoutines(Scene& /*scene*/) {}
  // After LateUpdate: cameras that place themselves last.
  virtual void AfterLateUpdate(Scene& /*scene*/) {}
};

}  // namespace eng
