// Burst particles: how many, how long they live, how they move and fade.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"

using namespace eng;

namespace {

class Particles : public ::testing::Test {
protected:
  void SetUp() override {
    random::Seed(7);
    GameObject& go = scene.CreateGameObject("station fx");
    go.GetTransform().SetPositionAndRotation({1, 2, 3}, math::Euler(0, 90, 0));  // forward is +X
    fx = go.AddComponent<ParticleSystem>();
  }

  Scene scene;
  ParticleSystem* fx = nullptr;
};

}  // namespace

TEST_F(Particles, BurstEmitsCountAndExpiresAfterItsLifetime) {
  fx->count = 12;
  EXPECT_FALSE(fx->IsPlaying());
  fx->Play();
  EXPECT_TRUE(fx->IsPlaying());
  ASSERT_EQ(fx->Particles().size(), 12u);
  for (const Particle& p : fx->Particles()) EXPECT_EQ(p.position, Vec3(1, 2, 3));

  const float dt = 0.0625f;
  for (int i = 0; i < 8; ++i) scene.Frame(dt);
  fx->Play();  // a second burst joins the first
  EXPECT_EQ(fx->Particles().size(), 24u);
  for (int i = 0; i < 7; ++i) scene.Frame(dt);  // 0.9375 s for the first burst
  EXPECT_EQ(fx->Particles().size(), 24u);
  scene.Frame(dt);  // 1 s: the first burst is gone
  EXPECT_EQ(fx->Particles().size(), 12u);
  for (int i = 0; i < 8; ++i) scene.Frame(dt);
  EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(Particles, GravityPullsAndSizeAndColourEaseOverLife) {
  fx->count = 3;
  fx->coneAngle = 0.0f;  // straight along forward
  fx->startSpeed = 4.0f;
  fx->gravity = 9.8f;
  fx->startSize = 1.0f;
  fx->endSize = 0.0f;
  fx->startColor = {1, 0, 0, 1};
  fx->endColor = {0, 0, 1, 0};
  fx->lifetime = 2.0f;
  fx->Play();
  for (int i = 0; i < 4; ++i) fx->Simulate(0.25f);
  for (const Particle& p : fx->Particles()) {
    EXPECT_NEAR(p.velocity.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, -9.8f, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.0f + 4.0f, 1e-4f);
    EXPECT_LT(p.position.y, 2.0f - 9.8f * 0.5f * 0.5f);  // at least the exact fall of half g t^2
    EXPECT_NEAR(p.size, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.z, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.w, 0.5f, 1e-5f);
  }
}

TEST_F(Particles, DirectionsStayInTheirShapeAndRepeatWithTheSeed) {
  fx->count = 200;
  fx->coneAngle = 30.0f;
  fx->startSpeed = 1.0f;
  fx->Play();
  for (const Particle& p : fx->Particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
    EXPECT_GE(p.velocity.x, std::cos(30.0f * kDeg2Rad) - 1e-4f);  // within 30 degrees of +X
  }
  const std::vector<Particle> first = fx->Particles();

  fx->Clear();
  random::Seed(7);
  fx->Play();
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(fx->Particles()[i].velocity, first[i].velocity);

  fx->Clear();
  fx->shape = EmitShape::kSphere;
  fx->Play();
  int behind = 0;
  for (const Particle& p : fx->Particles()) behind += p.velocity.x < 0.0f ? 1 : 0;
  EXPECT_GT(behind, 50);
  EXPECT_LT(behind, 150);
}

TEST_F(Particles, DisablingClearsAndPlayOnAwakeBurstsOnEnable) {
  fx->Play();
  fx->GetGameObject().SetActive(false);
  EXPECT_FALSE(fx->IsPlaying());
  fx->playOnAwake = true;
  fx->GetGameObject().SetActive(true);
  EXPECT_EQ(fx->Particles().size(), static_cast<size_t>(fx->count));
}

// Paper: each piece a flat rectangle of the given aspect at its own facing,
// tumbling about its own axis no slower than half `spinSpeed` and no faster
// than all of it.
TEST_F(Particles, PaperPiecesAreFlatAndEachTumblesAtItsOwnPace) {
  fx->count = 40;
  fx->look = ParticleLook::kPaper;
  fx->startSize = 0.5f;
  fx->endSize = 0.5f;
  fx->paperAspect = 0.6f;
  fx->spinSpeed = 360.0f;
  fx->Play();
  const std::vector<Particle> before = fx->Particles();
  fx->Simulate(0.1f);
  float slowest = 1e9f, fastest = 0.0f;
  int sameFacing = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const Particle& p = fx->Particles()[i];
    Vec3 across, along;
    fx->PaperEdges(p, across, along);
    EXPECT_NEAR(glm::length(across), 0.25f, 1e-4f);
    EXPECT_NEAR(glm::length(along), 0.25f * 0.6f, 1e-4f);
    EXPECT_NEAR(glm::dot(across, along), 0.0f, 1e-4f);
    const float turned = glm::degrees(glm::angle(p.rotation * glm::inverse(before[i].rotation)));
    slowest = std::min(slowest, turned);
    fastest = std::max(fastest, turned);
    if (i > 0 && glm::angle(before[i].rotation * glm::inverse(before[0].rotation)) < 0.01f) ++sameFacing;
  }
  EXPECT_GE(slowest, 18.0f - 0.01f);
  EXPECT_LE(fastest, 36.0f + 0.01f);
  EXPECT_GT(fastest - slowest, 5.0f);  // not one spin for all
  EXPECT_EQ(sameFacing, 0);
}

// The air slows what is thrown (drag), paper sways sideways as it falls
// (flutter), and neither lifts or drops it.
TEST_F(Particles, DragSlowsAndFlutterSwaysSideways) {
  const struct {
    const char* name;
    float drag, flutter;
  } cases[] = {{"still air", 0.0f, 0.0f}, {"drag", 1.5f, 0.0f}, {"flutter", 0.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fx->Clear();
    fx->count = 10;
    fx->look = ParticleLook::kPaper;
    fx->coneAngle = 0.0f;  // straight along +X
    fx->startSpeed = 4.0f;
    fx->lifetime = 5.0f;
    fx->drag = c.drag;
    fx->flutter = c.flutter;
    fx->Play();
    for (int i = 0; i < 100; ++i) fx->Simulate(0.01f);
    // Where a thrown piece would be after a second without any sway.
    const float travel = c.drag > 0.0f ? 4.0f * (1.0f - std::exp(-c.drag)) / c.drag : 4.0f;
    const Vec3 thrown(1.0f + travel, 2.0f, 3.0f);
    float widest = 0.0f;
    for (const Particle& p : fx->Particles()) {
      EXPECT_NEAR(p.velocity.x, 4.0f * std::exp(-c.drag), 0.02f);
      EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
      const float off = glm::distance(p.position, thrown);
      EXPECT_LE(off, 2.0f * c.flutter / 13.0f + 0.05f);  // a sway goes back and forth, it does not drift
      widest = std::max(widest, off);
    }
    if (c.flutter > 0.0f)
      EXPECT_GT(widest, 0.05f);
    else
      EXPECT_LT(widest, 0.05f);
  }
}

// Given colours, every particle is one of them times the eased colour, and
// more than one shows. The looks of a burst leave the seeded draws of the
// game where a puff burst leaves them, so adding paper changes no run.
TEST_F(Particles, PaperTakesItsColoursWithoutDisturbingTheSeededDraws) {
  fx->count = 30;
  fx->Play();
  const float afterPuffs = random::Value();

  random::Seed(7);
  fx->Clear();
  fx->look = ParticleLook::kPaper;
  fx->startColor = {1, 1, 1, 1};
  fx->endColor = {0.5f, 0.5f, 0.5f, 1};
  fx->lifetime = 2.0f;
  fx->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  fx->Play();
  EXPECT_EQ(random::Value(), afterPuffs);

  fx->Simulate(1.0f);  // half way: the eased colour is 0.75 grey
  bool seen[3] = {false, false, false};
  for (const Particle& p : fx->Particles()) {
    int which = -1;
    for (int k = 0; k < 3; ++k)
      if (glm::distance(Vec3(p.color), Vec3(fx->colors[static_cast<size_t>(k)]) * 0.75f) < 1e-4f) which = k;
    ASSERT_GE(which, 0) << "a colour not in the list";
    seen[which] = true;
  }
  EXPECT_GE(seen[0] + seen[1] + seen[2], 2);
}
