#include "platform/fx/register_fx.h"

#include "platform/audio/audio_source.h"
#include "platform/data/registry.h"
#include "platform/fx/animator.h"
#include "platform/fx/particle_system.h"

namespace eng {

void RegisterFxComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Add<Animator>("Animator");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<AudioSource>("AudioSource");
}

}  // namespace eng
