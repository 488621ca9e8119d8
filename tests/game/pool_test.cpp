// The pool's reuse rules: only the head of the queue is ever examined.

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "pools/pool.h"

using namespace eng;

namespace {

// Checks which copy a pool hands out, and when it grows, from the state of the copy at the head of
// its queue. Each test calls Make first, then compares the references it gets with runTimeSize,
// which also counts copies already handed out. An inactive copy is free, whether it was switched
// off singly or by DesAll. With repeat on, a free head is reused; with repeat off, a head in use
// is.
class PoolTest : public ::testing::Test {
protected:
  Scene scene;
  Pool pool;
  GameObject* holder = nullptr;
  void Make(int size, bool repeat) {
    auto& tmpl = scene.CreateGameObject("Rail", &scene.TemplateRoot());
    holder = &scene.CreateGameObject("PoolRail");
    pool.size = size;
    pool.repeat = repeat;
    pool.SetTemplate(&tmpl);
    pool.Initialize(&holder->GetTransform());
  }
};

}  // namespace

TEST_F(PoolTest, SizeZeroMakesNothingUntilAsked) {
  Make(0, true);
  EXPECT_EQ(holder->GetTransform().ChildCount(), 0);
  GameObject& a = pool.PreparedObject();
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_EQ(pool.runTimeSize(), 1);
}

TEST_F(PoolTest, RepeatTrueReusesFreeHeadsAndGrowsWhenTheHeadIsInUse) {
  Make(3, true);
  std::vector<GameObject*> got;
  for (int i = 0; i < 3; ++i) got.push_back(&pool.PreparedObject(Vec3(float(i), 0, 0), math::kIdentity));
  EXPECT_EQ(pool.runTimeSize(), 3);
  EXPECT_EQ(got[0]->GetTransform().Position(), Vec3(0, 0, 0));
  GameObject& fourth = pool.PreparedObject();
  EXPECT_EQ(pool.runTimeSize(), 4);
  EXPECT_EQ(std::count(got.begin(), got.end(), &fourth), 0);
  // A younger copy given back is not seen while the head is still in use.
  got[1]->SetActive(false);
  pool.PreparedObject();
  EXPECT_EQ(pool.runTimeSize(), 5);
  // After everything is given back, the oldest come out first, with no growth.
  pool.DesAll();
  EXPECT_EQ(&pool.PreparedObject(), got[0]);
  EXPECT_EQ(pool.runTimeSize(), 5);
}

TEST_F(PoolTest, RepeatFalseTakesOverTheHeadInUseAndNeverHandsOutFreeOnes) {
  Make(2, false);
  GameObject& a = pool.PreparedObject();  // the free prepared head is skipped
  EXPECT_EQ(pool.runTimeSize(), 3);
  GameObject& b = pool.PreparedObject();
  EXPECT_EQ(pool.runTimeSize(), 4);
  (void)a;
  (void)b;
  pool.DesAll();
  // DesAll has freed all four copies, so the head is free and, with repeat off, passed over: the
  // count goes from 4 to 5.
  pool.PreparedObject(Vec3(5, 0, 0));
  EXPECT_EQ(pool.runTimeSize(), 5);
}

// With nothing prepared, the first call must make a copy, which is then an active head. The second
// call moves that same object from x 1 to x 2, under whoever still holds the first reference.
TEST_F(PoolTest, RepeatFalseHandsTheHeadInUseOutAgainMoved) {
  Make(0, false);
  GameObject& first = pool.PreparedObject(Vec3(1, 0, 0), math::kIdentity);
  GameObject& again = pool.PreparedObject(Vec3(2, 0, 0), math::kIdentity);
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.ActiveSelf());
  EXPECT_EQ(again.GetTransform().Position(), Vec3(2, 0, 0));
  EXPECT_EQ(pool.runTimeSize(), 1);
}

TEST_F(PoolTest, CopiesKeepTheirNewParentWhenHandedOutAgain) {
  Make(1, true);
  GameObject& coin = pool.PreparedObject();
  auto& ui = scene.CreateGameObject("UIRoot");
  coin.GetTransform().SetParent(&ui.GetTransform());
  coin.SetActive(false);
  // The pool does not put the copy back under its holder, so a caller that cares about the parent
  // must set it.
  GameObject& again = pool.PreparedObject();
  EXPECT_EQ(&again, &coin);
  EXPECT_EQ(again.GetTransform().Parent(), &ui.GetTransform());
}
