#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_list.h"

namespace eng {

Vec3 ParticleSystem::RandomDirection() const {
  // Uniform over the spherical cap: cos of the polar angle is uniform.
  const float minCos = shape == EmitShape::kSphere ? -1.0f : std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
  const float cosTheta = random::Range(minCos, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random::Range(0.0f, 2.0f * kPi);
  const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  return shape == EmitShape::kSphere ? local : GetTransform().Rotation() * local;
}

void ParticleSystem::Play() {
  if (lifetime <= 0.0f) return;
  const Vec3 origin = GetTransform().Position();
  particles_.reserve(particles_.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = RandomDirection() * startSpeed;
    p.lifetime = lifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.size = math::Lerp(startSize, endSize, t);
    p.color = math::LerpColor(startColor, endColor, t);
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleSystem::OnEnable() {
  GetScene().GetSystem<ParticleSystemList>().Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Clear();
  if (ParticleSystemList* list = GetScene().FindSystem<ParticleSystemList>()) list->Remove(*this);
}

void ParticleSystem::Update() { Simulate(GetScene().GetTime().DeltaTime()); }

}  // namespace eng
