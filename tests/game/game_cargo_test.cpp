// Goods and coins in a running game: the jump into the train, the coins they
// pay, the sale at the end, the train's capacity and the level change.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cargo/carriage.h"
#include "cargo/coin_collect.h"
#include "cargo/diamond.h"
#include "foundation/event_center.h"
#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "progress/data_manager.h"

using namespace eng;

namespace {

class Cargo : public GameFixture {
protected:
  // The level's own goods and coins go, so that only the placed ones pay.
  void ClearLevelCargo() {
    GameObject& level = *Levels().CurrentLevel();
    for (Diamond* d : level.GetComponentsInChildren<Diamond>()) Scene().DestroyImmediate(d->GetGameObject());
    for (CoinCollect* c : level.GetComponentsInChildren<CoinCollect>()) Scene().DestroyImmediate(c->GetGameObject());
  }
  // Goods (or coins) put in the current level, in a row ahead of the start.
  std::vector<GameObject*> Place(const std::string& component, int count, float firstZ, float spacing) {
    ClearLevelCargo();
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      nlohmann::json comps = nlohmann::json::array(
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.2, 1.2, 1.2}}}, {{"type", "BaseRotation"}}});
      if (component == "Diamond")
        comps.push_back({{"type", "Diamond"}, {"value", 10}, {"time", 0.5}});
      else
        comps.push_back({{"type", component}});
      objects.push_back({{"name", component + std::to_string(i)},
                         {"position", {0.0, 0.6, firstZ + spacing * static_cast<float>(i)}},
                         {"components", comps}});
    }
    auto roots = LoadSceneJson(Scene(), {{"objects", objects}}, "cargo test");
    for (GameObject* r : roots) r->GetTransform().SetParent(&Levels().CurrentLevel()->GetTransform(), true);
    return roots;
  }
  int Money() const { return DataManager::gameData().player.Money; }
  int GoodsAboard() const {
    int n = 0;
    for (size_t i = 1; i < Player().splineControllers.size(); ++i)
      n += static_cast<int>(Player().splineControllers[i]->GetGameObject().GetComponentsInChildren<Diamond>().size());
    return n;
  }
};

}  // namespace

TEST_F(Cargo, AGoodPaysOnLandingAndTwiceWhenSold) {
  Boot();
  GameObject* good = Place("Diamond", 1, 5.0f, 0.0f)[0];
  StartRun();
  ASSERT_TRUE(RunUntil([&] { return Money() == 10; }, 240)) << "landing pays the good's value";
  EXPECT_EQ(good->GetTransform().Parent(), &Player().splineControllers[1]->GetTransform());
  EXPECT_EQ(good->GetComponent<Diamond>()->diamondState, Diamond::DiamondState::InCarriage);
  EXPECT_TRUE(math::Approximately(good->GetTransform().LocalPosition(), Vec3(0, 0.725f, -0.45f)));
  // The end of the level: the good flies to a sell point.
  EventCenter::Instance()->EventTrigger(NameCode::GameFinishEvent);
  ASSERT_TRUE(RunUntil([&] { return Money() == 20; }, 120)) << "arrival credits the value at once";
  ASSERT_TRUE(RunUntil([&] { return Money() == 55; }, 120)) << "the ten sale coins bring value + 25";
  Step(60);
  EXPECT_EQ(Money(), 55);
  EXPECT_EQ(eng::Prefs().GetString(NameCode::PreData), R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":55}})");
}

TEST_F(Cargo, ACoinPickUpVanishesAndPaysTen) {
  Boot();
  GameObject* coin = Place("CoinCollect", 1, 5.0f, 0.0f)[0];
  StartRun();
  ASSERT_TRUE(RunUntil([&] { return Money() == 10; }, 240));
  EXPECT_EQ(coin->GetTransform().LocalScale(), Vec3(0.0f));
  Step(30);
  EXPECT_EQ(Money(), 10);
}

TEST_F(Cargo, AFullTrainLeavesGoodsWhereTheyAreAndALevelChangeEmptiesIt) {
  Boot();
  // Capacity grade 1: two slots in each of the three carriages.
  auto goods = Place("Diamond", 8, 4.0f, 1.6f);
  StartRun();
  RunUntil([&] { return Player().GetTransform().Position().z > 20.0f; }, 600);
  Step(60);
  EXPECT_EQ(GoodsAboard(), 6);
  int waiting = 0;
  for (GameObject* g : goods)
    if (g->GetComponent<Diamond>()->diamondState == Diamond::DiamondState::OutCarriage) ++waiting;
  EXPECT_EQ(waiting, 2);
  Levels().RestartLevel();
  Step(2);
  EXPECT_EQ(GoodsAboard(), 0);
}
