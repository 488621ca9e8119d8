// The bot playing level after level in one process, as `sim --bot --levels`
// and `--career` do: each run must start from the same footing as a run in a
// fresh process, whatever the previous run left behind.

#include <gtest/gtest.h>

#include <vector>

#include "app/game_host.h"
#include "app/level_runner.h"

namespace {

// Its rail budget runs out on the first grade of the rails upgrade.
constexpr int kFailingLevel = 6;

std::vector<app::LevelRecord> Play(int level, int runs) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  options.level = level;
  options.seed = 7;
  app::GameHost host(options);
  return app::PlayLevels(host.GetScene(), {.runs = runs});
}

// What the route and the bot decide. Money differs with the sales' random
// sell points, and a rail or a few frames with where the rail layer's last
// sample of the previous run lay (a level change keeps it).
void ExpectSamePlay(const app::LevelRecord& a, const app::LevelRecord& b, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.templateName, b.templateName);
  EXPECT_EQ(a.state, b.state);
  EXPECT_NEAR(a.frames, b.frames, 30);
  EXPECT_NEAR(a.railsLeft, b.railsLeft, 2);
  EXPECT_EQ(a.goods, b.goods);
  EXPECT_EQ(a.coins, b.coins);
}

}  // namespace

TEST(LevelsRun, NextLevelAndTryAgainPlayAsInAFreshProcess) {
  const std::vector<app::LevelRecord> inRow = Play(1, 2);
  ASSERT_EQ(inRow.size(), 2u);
  EXPECT_TRUE(inRow[0].finished);
  ExpectSamePlay(inRow[1], Play(2, 1).at(0), "level 2 after level 1");

  // A run that fails: Try again replays it exactly.
  const std::vector<app::LevelRecord> retried = Play(kFailingLevel, 2);
  ASSERT_EQ(retried.size(), 2u);
  EXPECT_EQ(retried[0].state, "Failed");
  ExpectSamePlay(retried[1], retried[0], "the retry");
}
