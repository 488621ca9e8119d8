#pragma once
// The scene's enabled particle systems, so that a renderer can draw their
// particles without searching the scene every frame. Systems add themselves
// when enabled and leave when disabled; the order is not meaningful.

#include <vector>

#include "platform/core/scene_system.h"

namespace eng {

class ParticleSystem;

class ParticleSystemList : public SceneSystem {
public:
  explicit ParticleSystemList(Scene& /*scene*/) {}

  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  const std::vector<ParticleSystem*>& Systems() const { return systems_; }

private:
  std::vector<ParticleSystem*> systems_;  // entries leave before their system is destroyed
};

}  // namespace eng
