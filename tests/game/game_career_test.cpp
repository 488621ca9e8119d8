// The career: the bot plays every level of the list once, from a fresh
// store, buying the cheapest card it can afford between levels. It proves
// the difficulty curve the levels are written for.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game_host.h"
#include "app/level_runner.h"
#include "progress/upgrade_manager.h"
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

  // Buying stays worth it to the end: no line is at its top before the 25th
  // run, most runs begin with something bought, and by the last run every
  // line is within a grade of its top.
  const UpgradeManager& shop = *UpgradeManager::Instance();
  const int tops[3] = {shop.upgradeData_Speed.MaxGrade(), shop.upgradeData_Carriage.MaxGrade(),
                       shop.upgradeData_RailCount.MaxGrade()};
  int runsAfterShopping = 0;
  for (int i = 0; i < count; ++i) {
    const app::LevelRecord& r = runs[static_cast<size_t>(i)];
    SCOPED_TRACE(testing::Message() << "run " << i + 1);
    if (i < 24) {
      EXPECT_LT(r.speedGrade, tops[0]);
      EXPECT_LT(r.capacityGrade, tops[1]);
      EXPECT_LT(r.railGrade, tops[2]);
    }
    runsAfterShopping += r.moneyBefore < r.moneyArrived;
  }
  EXPECT_GT(runsAfterShopping, count / 2);
  const app::LevelRecord& last = runs.back();
  EXPECT_GE(last.speedGrade, tops[0] - 1);
  EXPECT_GE(last.capacityGrade, tops[1] - 1);
  EXPECT_GE(last.railGrade, tops[2] - 1);

  // The share of the budget left to spare shrinks from one third of the list to the next.
  double share[3] = {0, 0, 0};
  const int third = count / 3;
  for (int i = 0; i < 3 * third; ++i) share[i / third] += SpareShare(runs[static_cast<size_t>(i)]) / third;
  EXPECT_GT(share[0], share[1]);
  EXPECT_GT(share[1], share[2]);
  EXPECT_LT(SpareShare(last), 0.5 * SpareShare(runs.front()));
}

// The tables the career is played with: each line's price rises with every
// grade (only the top row, never charged, is free), and its effect grows.
TEST(Career, PricesRiseWithEveryGrade) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  app::GameHost host(options);
  const UpgradeManager& shop = *UpgradeManager::Instance();
  auto check = [](const auto& rows, auto effect, const char* line) {
    SCOPED_TRACE(line);
    ASSERT_GE(rows.size(), 8u);
    for (size_t k = 0; k + 2 < rows.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "grade " << k + 1);
      EXPECT_GT(rows[k + 1].NeedMoney, rows[k].NeedMoney);
      EXPECT_GT(effect(rows[k + 1]), effect(rows[k]));
    }
    EXPECT_GT(effect(rows.back()), effect(rows[rows.size() - 2]));
    EXPECT_EQ(rows.back().NeedMoney, 0);
  };
  check(shop.upgradeData_Speed.rows, [](const Data_Speed& r) { return r.Speed; }, "speed");
  check(shop.upgradeData_RailCount.rows, [](const Data_RailCount& r) { return r.Count; }, "rails");
  // Capacity: slots per carriage, the layout's size times its layers.
  const int layoutSlots[] = {2, 4, 6, 9};
  check(shop.upgradeData_Carriage.rows,
        [&](const Data_Carriage& r) { return layoutSlots[std::clamp(r.ChildIndex, 0, 3)] * r.Layer; }, "capacity");
}
