// Laying the track: the rail budget, free rails after the finish line, and
// rails tilted onto the terrain.

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/core/layers.h"
#include "platform/physics/physics_world.h"
#include "pools/lpool_manager.h"

class RailLaying : public GameFixture {};

TEST_F(RailLaying, RailBudgetRunsOutAndFailsTheRun) {
  const struct {
    int budget;
    std::vector<float> gauge;  // after each rail
  } cases[] = {{3, {2.0f / 3.0f, 1.0f / 3.0f, 0.0f}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "budget " << c.budget);
    Boot();
    Rails().count = 0;  // a rail for every sample
    Rails().UpdateRailCount(c.budget);
    StartRun();
    std::vector<float> gauge;
    int laid = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          if (Rails().RailsLaid() != laid) {
            laid = Rails().RailsLaid();
            gauge.push_back(Gauge());
          }
          return Session().gameState != GameStateEnum::Playing;
        },
        600));
    EXPECT_EQ(Session().gameState, GameStateEnum::Failed);
    EXPECT_EQ(gauge, c.gauge);
    EXPECT_EQ(Rails().railCount, 0);
    EXPECT_EQ(static_cast<int>(Player().rails.size()), c.budget);
    // The sample that was due stays queued.
    EXPECT_EQ(Rails().currentPos.size(), 1u);
    EXPECT_EQ(Rails().currentRotation.size(), 1u);
    EXPECT_TRUE(Shown(Ui().restartPanel));
    EXPECT_FALSE(AnyFollowerPlaying());
    EXPECT_FALSE(Player().animator->GetBool(NameCode::ARun));
    // Nothing runs, samples or lays any more.
    const eng::Vec3 at = Player().GetTransform().Position();
    Step(30);
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), at), 1e-4f);
    EXPECT_EQ(Rails().RailsLaid(), c.budget);
    EXPECT_EQ(Rails().currentPos.size(), 1u);
    TearDown();
  }
}

TEST_F(RailLaying, RailsAreFreeAfterTheFinishLine) {
  Boot(1);
  UseBot();
  ASSERT_TRUE(RunUntilState(GameStateEnum::Completed, 5000));
  const int budget = Rails().railCount;
  const float gauge = Gauge();
  const int laid = Rails().RailsLaid();
  const int points = Rails().trackSpline->PointCount();
  ASSERT_GT(budget, 0);
  EXPECT_FLOAT_EQ(gauge, static_cast<float>(budget) / static_cast<float>(Rails().railMaxCount));
  Step(120);
  ASSERT_EQ(Session().gameState, GameStateEnum::Completed);
  EXPECT_GE(Rails().RailsLaid(), laid + 5);
  EXPECT_EQ(Rails().trackSpline->PointCount(), points + (Rails().RailsLaid() - laid));
  EXPECT_EQ(Rails().railCount, budget);
  EXPECT_FLOAT_EQ(Gauge(), gauge);
}

TEST_F(RailLaying, RailsOnASlopeLieOnTheTerrain) {
  Boot(3);
  UseBot();
  // Level 3 climbs its first hill within the first hundred rails.
  ASSERT_TRUE(RunUntil([&] { return Player().rails.size() >= 100; }, 3000));
  eng::PhysicsWorld& physics = Scene().GetSystem<eng::PhysicsWorld>();
  const eng::LayerMask terrain = eng::layers::Mask({"Terrain"});
  int tilted = 0;
  for (const auto& rail : Player().rails) {
    const eng::Transform& t = rail->GetTransform();
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(t.Position() + eng::Vec3(0, 1, 0), eng::Vec3(0, -1, 0), 5.0f, terrain, hit))
        << "no ground under a rail at z " << t.Position().z;
    const float offNormal = glm::degrees(std::acos(std::min(1.0f, glm::dot(t.Up(), hit.normal))));
    EXPECT_LT(offNormal, 0.5f) << "rail at z " << t.Position().z;
    if (hit.normal.y < std::cos(glm::radians(5.0f))) ++tilted;
  }
  // The check means something only if the track crossed real slopes.
  EXPECT_GE(tilted, 10);
}

// Rails come out of the "Rail" pool, go back at the level change and are
// handed out again: a second run makes no new copies.
TEST_F(RailLaying, RailPiecesAreReusedAcrossRuns) {
  Boot(1);
  const Pool& pool = *LPoolManager::Find("Rail");
  const int made = pool.runTimeSize();
  UseBot();
  ASSERT_TRUE(RunUntilState(GameStateEnum::Finish, 5000));
  std::vector<eng::Ref<eng::GameObject>> first(Player().rails.begin(), Player().rails.end());
  ASSERT_FALSE(first.empty());
  for (const auto& rail : first) {
    const eng::Transform* holder = rail->GetTransform().Parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetGameObject().Name(), "PoolRail");
  }
  Levels().RestartLevel();
  for (const auto& rail : first) EXPECT_FALSE(rail->ActiveSelf());
  ASSERT_TRUE(RunUntilState(GameStateEnum::Finish, 5000));
  EXPECT_EQ(pool.runTimeSize(), made);
  // Every copy sits under the holder; the active ones are this run's rails.
  const eng::Transform& holder = *first.front()->GetTransform().Parent();
  EXPECT_EQ(holder.ChildCount(), made);
  int active = 0;
  for (const eng::Transform* copy : holder.Children()) active += copy->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, static_cast<int>(Player().rails.size()));
}
