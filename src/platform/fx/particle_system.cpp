#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

namespace {
// The looks of a burst (colours, facings, spins) come from their own stream,
// so that adding them leaves the game's seeded draws as they were.
struct LookStream {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;  // [0, 1)
  }
  float Signed() { return 2.0f * Next() - 1.0f; }
};
}  // namespace

void ParticleSystem::Play() {
  if (lifetime <= 0.0f) return;
  LookStream looks{0x9E3779B9u * static_cast<std::uint32_t>(++bursts_)};
  const Vec3 origin = GetTransform().Position();
  particles_.reserve(particles_.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = RandomDirection() * startSpeed;
    p.lifetime = lifetime;
    p.size = startSize;
    if (!colors.empty()) p.tint = colors[static_cast<size_t>(looks.Next() * static_cast<float>(colors.size())) % colors.size()];
    p.color = startColor * p.tint;
    if (look == ParticleLook::kPaper) {
      // Each piece starts at its own random facing and tumbles about its own
      // axis at its own pace, so a burst glints instead of moving as one.
      p.rotation = math::AngleAxis(360.0f * looks.Next(), glm::normalize(Vec3(looks.Signed(), 1.0f, looks.Signed())));
      p.spinAxis = glm::normalize(Vec3(looks.Signed(), 0.3f * looks.Signed(), looks.Signed()) + Vec3(1e-3f, 0, 0));
      p.spin = spinSpeed * kDeg2Rad * (0.5f + 0.5f * looks.Next());
      p.phase = 2.0f * kPi * looks.Next();
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    if (drag > 0.0f) p.velocity *= std::exp(-drag * dt);
    p.position += p.velocity * dt;
    if (look == ParticleLook::kPaper) {
      p.rotation = glm::normalize(glm::angleAxis(p.spin * dt, p.spinAxis) * p.rotation);
      if (flutter > 0.0f) {
        // Side to side about twice a second, each piece on its own phase.
        const float sway = flutter * std::sin(p.phase + 13.0f * p.age);
        p.position += Vec3(std::cos(p.phase), 0.0f, std::sin(p.phase)) * (sway * dt);
      }
    }
    const float t = p.age / p.lifetime;
    p.size = math::Lerp(startSize, endSize, t);
    p.color = math::LerpColor(startColor, endColor, t) * p.tint;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleSystem::PaperEdges(const Particle& p, Vec3& across, Vec3& along) const {
  across = p.rotation * Vec3(0.5f * p.size, 0.0f, 0.0f);
  along = p.rotation * Vec3(0.0f, 0.0f, 0.5f * p.size * paperAspect);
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
