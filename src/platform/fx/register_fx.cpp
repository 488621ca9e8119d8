/*
 * Ties text names to the fields of Animator and ParticleSystem, and enters three component types
 * in the shared registry. Each Reflect function hands its builder pairs of a name and a member
 * pointer.
 */
#include "platform/fx/register_fx.h"

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/fx/animator.h"
#include "platform/fx/particle_system.h"

namespace eng {

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("playWhile", &Animator::playWhile).Field("speed", &Animator::speed);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  // The string is separate from the member it names, so renaming a member here does not change the
  // name. The live particles and the burst counter are not listed, since Play and Simulate produce
  // them at run time.
  t.Field("count", &ParticleSystem::count)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("shape", &ParticleSystem::shape)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("look", &ParticleSystem::look)
      .Field("paperAspect", &ParticleSystem::paperAspect)
      .Field("spinSpeed", &ParticleSystem::spinSpeed)
      .Field("flutter", &ParticleSystem::flutter)
      .Field("drag", &ParticleSystem::drag)
      .Field("colors", &ParticleSystem::colors);
}

void RegisterFxComponents() {
  static bool done = false;
  if (done) return;
  // Set before the adds, so later calls return above without reaching the registry.
  done = true;
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Add<Animator>("Animator");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<AudioSource>("AudioSource");
}

}  // namespace eng
