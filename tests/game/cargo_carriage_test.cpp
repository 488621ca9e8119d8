// Cargo slots: layouts and layers, the train's hand-out order, clearing, spin.

#include <gtest/gtest.h>

#include "cargo/base_rotation.h"
#include "cargo/carriage.h"
#include "cargo/carriage_manage.h"
#include "cargo/diamond.h"
#include "foundation/event_center.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

// A carriage with one layout of four markers under its layout holder.
Carriage& MakeCarriage(Scene& scene, Transform& train, const std::string& name, int layers) {
  auto& go = scene.CreateGameObject(name, &train);
  auto& holder = scene.CreateGameObject("Slots", &go.GetTransform());
  auto& layout = scene.CreateGameObject("Four", &holder.GetTransform());
  const Vec3 marks[] = {{-0.3f, 0, -0.5f}, {0.3f, 0, -0.5f}, {-0.3f, 0, 0.5f}, {0.3f, 0, 0.5f}};
  for (const Vec3& m : marks) scene.CreateGameObject("m", &layout.GetTransform()).GetTransform().SetLocalPosition(m);
  auto* c = go.AddComponent<Carriage>();
  c->height = 0.5f;
  c->posParent = &holder.GetTransform();
  c->parent = &layout.GetTransform();
  c->layer = layers;
  c->LoadPos();
  return *c;
}

}  // namespace

// Carriages and goods listen on the event center.
class CarriageSlots : public ::testing::Test {
protected:
  Scene scene;
  void SetUp() override { scene.CreateGameObject("Events").AddComponent<EventCenter>(); }
};

TEST_F(CarriageSlots, LayersStackBottomFirstInMarkerOrder) {
  auto& train = scene.CreateGameObject("Train");
  Carriage& c = MakeCarriage(scene, train.GetTransform(), "C1", 2);
  ASSERT_EQ(c.posQuene.size(), 8u);
  EXPECT_EQ(c.posQuene[0], Vec3(-0.3f, 0.725f, -0.5f));
  EXPECT_EQ(c.posQuene[3], Vec3(0.3f, 0.725f, 0.5f));
  EXPECT_EQ(c.posQuene[4], Vec3(-0.3f, 1.225f, -0.5f));
  c.layer = 0;
  c.LoadPos();
  EXPECT_TRUE(c.IsFull());
  EXPECT_FALSE(c.GetPos());
}

TEST_F(CarriageSlots, TheFrontCarriageFillsFirstAndFullTrainsRefuse) {
  auto& train = scene.CreateGameObject("Train");
  scene.CreateGameObject("Locomotive", &train.GetTransform());  // no carriage: passed over
  MakeCarriage(scene, train.GetTransform(), "C1", 2);
  Carriage& second = MakeCarriage(scene, train.GetTransform(), "C2", 2);
  auto* manage = scene.CreateGameObject("Manage").AddComponent<CarriageManage>();
  manage->carriageParent = &train.GetTransform();
  scene.Frame(0.0f);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(manage->GetPos());
  const auto ninth = manage->GetPos();
  ASSERT_TRUE(ninth);
  EXPECT_EQ(*ninth, Vec3(-0.3f, 0.725f, -0.5f));
  EXPECT_EQ(manage->Parent(), &second.GetTransform());
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(manage->GetPos());
  EXPECT_FALSE(manage->GetPos());
  EXPECT_EQ(manage->Parent(), &second.GetTransform());
  second.LoadPos();  // the capacity event frees every slot again
  EXPECT_TRUE(manage->GetPos());
}

TEST_F(CarriageSlots, ClearGemDestroysOnlyTheGoodsAboard) {
  auto& train = scene.CreateGameObject("Train");
  Carriage& c = MakeCarriage(scene, train.GetTransform(), "C1", 1);
  c.ClearGem();  // empty: nothing happens
  scene.Frame(0.0f);
  auto& good = scene.CreateGameObject("Good", &c.GetTransform());
  Ref<GameObject> goodRef = &good;
  good.AddComponent<Diamond>();
  c.ClearGem();
  scene.Frame(0.0f);
  EXPECT_FALSE(goodRef);
  EXPECT_EQ(c.GetTransform().ChildCount(), 1);  // the slot holder stays
}

TEST(Spin, XTurnsAboutTheNegativeLocalXAxisOnFixedSteps) {
  Scene scene;
  auto& go = scene.CreateGameObject("spinner");
  auto* spin = go.AddComponent<BaseRotation>();
  spin->direction = DirectionEnum::X;
  for (int i = 0; i < 50; ++i) scene.Frame(0.02f);
  const Quat expected = math::AngleAxis(-100.0f, Vec3(1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(go.GetTransform().Rotation(), expected)), 1.0f, 1e-4);
  spin->stop = true;
  const Quat held = go.GetTransform().Rotation();
  scene.Frame(0.02f);
  EXPECT_EQ(go.GetTransform().Rotation(), held);
}

// Spinners turn only within reach of the main camera (100 m, or its far clip
// if nearer), measured to the ground cell they stand in; the camera moving
// brings far ones back. Cells are numbered on both sides of zero.
TEST(Spin, OnlySpinnersWithinReachOfTheMainCameraTurn) {
  Scene scene;
  auto& eye = scene.CreateGameObject("eye");
  eye.SetTag(Camera::kMainTag);
  auto* camera = eye.AddComponent<Camera>();
  struct Case {
    Vec3 at;
    bool turns;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},     {{-5, 0, -5}, true},   {{60, 0, 60}, true},
      {{-95, 0, 0}, true},   {{0, 0, 250}, false},  {{-300, 0, -300}, false},
  };
  std::vector<GameObject*> spinners;
  for (const Case& c : cases) {
    auto& go = scene.CreateGameObject("spinner");
    go.GetTransform().SetPosition(c.at);
    go.AddComponent<BaseRotation>();
    spinners.push_back(&go);
  }
  scene.Frame(0.02f);
  for (size_t i = 0; i < spinners.size(); ++i)
    EXPECT_EQ(spinners[i]->GetTransform().Rotation() != math::kIdentity, cases[i].turns) << "spinner " << i;

  // A near far clip shortens the reach; moving the camera takes it along.
  camera->farClip = 20.0f;
  eye.GetTransform().SetPosition(Vec3(0, 0, 250));
  const Quat nearHeld = spinners[0]->GetTransform().Rotation();
  const Quat farHeld = spinners[4]->GetTransform().Rotation();
  scene.Frame(0.02f);
  EXPECT_EQ(spinners[0]->GetTransform().Rotation(), nearHeld);
  EXPECT_NE(spinners[4]->GetTransform().Rotation(), farHeld);

  // A spinner switched off leaves its cell and no longer turns.
  const Quat before = spinners[4]->GetTransform().Rotation();
  spinners[4]->GetComponent<BaseRotation>()->SetEnabled(false);
  scene.Frame(0.02f);
  EXPECT_EQ(spinners[4]->GetTransform().Rotation(), before);
}
