#pragma once
// A station of the level: plays its particle effects when the finish line
// is crossed.

#include <vector>

#include "platform/core/component.h"
#include "platform/data/registry.h"
#include "platform/fx/particle_system.h"

class Station : public eng::Component {
public:
  std::vector<eng::Ref<eng::ParticleSystem>> particles;

  static void Reflect(eng::TypeBuilder<Station>& t) { t.Field("particles", &Station::particles); }

  void OnEnable() override;
  void OnDisable() override;
  void PlayParticle();
};
