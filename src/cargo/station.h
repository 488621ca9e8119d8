#pragma once
// A station of the level: plays its particle effects when the finish line
// is crossed.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/fx/particle_system.h"

class Station : public eng::Component {
public:
  std::vector<eng::Ref<eng::ParticleSystem>> particles;

  static void Reflect(eng::TypeBuilder<Station>& t);

  void OnEnable() override;
  void OnDisable() override;
  void PlayParticle();
};
