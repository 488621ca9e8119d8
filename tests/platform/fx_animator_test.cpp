// The animator stand-in: typed parameters and the run clock.

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/fx/animator.h"

using namespace eng;

TEST(Animator, ParametersAreTypedUnderOneName) {
  Animator anim;
  EXPECT_FALSE(anim.GetBool("Run"));
  EXPECT_FALSE(anim.HasParameter("Run"));
  anim.SetBool("Run", true);
  EXPECT_TRUE(anim.GetBool("Run"));
  anim.SetBool("Run", false);
  EXPECT_FALSE(anim.GetBool("Run"));

  anim.SetFloat("Speed", 2.5f);
  anim.SetInteger("CarryState", 3);
  EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(anim.GetInteger("CarryState"), 3);
  // Read as another type: the default, not a conversion.
  EXPECT_EQ(anim.GetInteger("Speed"), 0);
  EXPECT_FALSE(anim.GetBool("CarryState"));
  // Set with a new type: the name takes it.
  anim.SetBool("Speed", true);
  EXPECT_TRUE(anim.GetBool("Speed"));
  EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 0.0f);
}

TEST(Animator, PhaseRunsWhileRunIsTrueOnGameTime) {
  Scene scene;
  auto* anim = scene.CreateGameObject("character").AddComponent<Animator>();
  anim->speed = 2.0f;
  const float dt = 0.0625f;  // 1/8 cycle per frame
  for (int i = 0; i < 4; ++i) scene.Frame(dt);
  EXPECT_FLOAT_EQ(anim->Phase(), 0.0f);
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.25f);

  anim->SetBool("Run", true);
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.0f);
  for (int i = 0; i < 6; ++i) scene.Frame(dt);
  EXPECT_FLOAT_EQ(anim->Phase(), 0.75f);
  for (int i = 0; i < 4; ++i) scene.Frame(dt);
  EXPECT_FLOAT_EQ(anim->Phase(), 0.25f);  // wrapped past one cycle
  anim->SetBool("Run", true);             // no change: the state clock goes on
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.625f);

  scene.GetTime().SetTimeScale(0.0f);
  scene.Frame(dt);
  EXPECT_FLOAT_EQ(anim->Phase(), 0.25f);
  scene.GetTime().SetTimeScale(1.0f);

  anim->SetBool("Run", false);
  for (int i = 0; i < 3; ++i) scene.Frame(dt);
  EXPECT_FLOAT_EQ(anim->Phase(), 0.25f);  // holds while stopped
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.1875f);
}
