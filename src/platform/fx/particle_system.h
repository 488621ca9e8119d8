#pragma once
// Burst particles: Play() throws `count` particles out of the object's
// position, each along a random direction of the emission shape at
// `startSpeed`. They live `lifetime` seconds of game time, fall with
// `gravity` (metres per second squared, downward), and ease their size and
// colour from the start to the end values over their life. Particles stay in
// world space once emitted (moving the emitter does not drag them).
//
// `look` chooses what a particle is: a soft round puff that faces the
// camera, or a flat piece of paper (`paperAspect` long across wide) that
// tumbles about its own axis at up to `spinSpeed` degrees a second, sways
// sideways by up to `flutter` metres a second as it falls, and is slowed by
// the air (`drag`, per second; 0 for none). With `colors` given, each
// particle takes one of them at random, times the eased colour.
//
// Directions come from eng::random, so a seeded run repeats. Disabling the
// component (or its object) clears the particles; playOnAwake bursts each
// time it is enabled.

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/reflect_fwd.h"
#include "platform/fx/particle.h"

namespace eng {

template <class T>
class TypeBuilder;

enum class EmitShape {
  kSphere,  // any direction
  kCone,    // within coneAngle of the object's forward (+Z)
};

template <>
struct EnumNames<EmitShape> {
  static constexpr std::array<const char*, 2> kNames = {"Sphere", "Cone"};
};

enum class ParticleLook {
  kPuff,   // round and soft, always facing the camera
  kPaper,  // a flat rectangle in the world that spins and flutters
};

template <>
struct EnumNames<ParticleLook> {
  static constexpr std::array<const char*, 2> kNames = {"Puff", "Paper"};
};

class ParticleSystem : public Component {
public:
  int count = 20;
  float lifetime = 1.0f;
  float startSpeed = 5.0f;
  EmitShape shape = EmitShape::kCone;
  float coneAngle = 25.0f;  // half angle, degrees
  float startSize = 0.3f;
  float endSize = 0.0f;
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;
  bool playOnAwake = false;
  ParticleLook look = ParticleLook::kPuff;
  float paperAspect = 0.6f;
  float spinSpeed = 540.0f;  // degrees per second, the fastest tumble
  float flutter = 0.0f;      // metres per second of sideways sway
  float drag = 0.0f;         // share of the velocity the air takes per second
  std::vector<Color> colors;

  // A paper particle's two half edges in the world (across and along, each
  // half the piece's side): the renderer spans its rectangle with them.
  void PaperEdges(const Particle& p, Vec3& across, Vec3& along) const;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

  // Emits one burst, adding to the particles still alive.
  void Play();
  // Removes every particle at once.
  void Clear() { particles_.clear(); }
  // While any particle of a burst is alive.
  bool IsPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Ages, moves and retires particles; Update calls it with game time.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  Vec3 RandomDirection() const;

  std::vector<Particle> particles_;
  int bursts_ = 0;  // seeds each burst's looks
};

}  // namespace eng
