// The career: the bot plays every level of the list once, from a fresh
// store, buying the cheapest card it can afford between levels. It proves
// the difficulty curve the levels are written for.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game_host.h"
#include "app/level_runner.h"
#include "session/level_manager.h"

namespace {

double SpareShare(const app::LevelRecord& r) { return static_cast<double>(r.railsLeft) / r.railMax; }

}  // namespace

TEST(Career, EveryLevelFinishesAtTheFirstTryOnACurve) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  app::GameHost host(options);
  const int count = LevelManager::Instance()->TemplateCount();
  ASSERT_GE(count, 30);
  const std::vector<app::LevelRecord> runs = app::PlayLevels(host.GetScene(), {.runs = count, .career = true});
  ASSERT_EQ(static_cast<int>(runs.size()), count);

  int coins = 0, coinsTotal = 0;
  for (int i = 0; i < count; ++i) {
    const app::LevelRecord& r = runs[static_cast<size_t>(i)];
    SCOPED_TRACE(testing::Message() << "run " << i + 1 << ": level " << r.level << " (" << r.templateName << ")");
    // One run per level: a retry would shift the level numbers.
    EXPECT_EQ(r.level, i + 1);
    EXPECT_TRUE(r.finished) << r.state << " with " << r.railsLeft << " rails left";
    // Buying never overdraws, and every level pays.
    EXPECT_GE(r.moneyBefore, 0);
    EXPECT_LE(r.moneyBefore, r.moneyArrived);
    EXPECT_GT(r.moneyAfter, r.moneyBefore);
    if (i > 0) {
      const app::LevelRecord& before = runs[static_cast<size_t>(i - 1)];
      EXPECT_GE(r.speedGrade, before.speedGrade);
      EXPECT_GE(r.capacityGrade, before.capacityGrade);
      EXPECT_GE(r.railGrade, before.railGrade);
    }
    // The routes pass the pick-ups: most goods the train has room for board it.
    EXPECT_GE(r.goods, 0.8 * std::min(r.goodsTotal, r.slots)) << r.goods << " of " << r.goodsTotal;
    EXPECT_GE(r.coins, 0.6 * r.coinsTotal) << r.coins << " of " << r.coinsTotal;
    coins += r.coins;
    coinsTotal += r.coinsTotal;
  }
  EXPECT_GE(coins, 0.85 * coinsTotal);

  // The money affords the grades: every line reaches its top grade before the end.
  const app::LevelRecord& last = runs.back();
  EXPECT_EQ(last.speedGrade, 6);
  EXPECT_EQ(last.capacityGrade, 6);
  EXPECT_EQ(last.railGrade, 6);

  // The share of the budget left to spare shrinks from one third of the list to the next.
  double share[3] = {0, 0, 0};
  const int third = count / 3;
  for (int i = 0; i < 3 * third; ++i) share[i / third] += SpareShare(runs[static_cast<size_t>(i)]) / third;
  EXPECT_GT(share[0], share[1]);
  EXPECT_GT(share[1], share[2]);
  EXPECT_LT(SpareShare(last), 0.5 * SpareShare(runs.front()));
}
