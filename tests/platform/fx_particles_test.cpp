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
