// Every shipped level can be finished by the bot, with no component throwing
// on the way.

#include <ostream>
#include <string>
#include <vector>

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/prefs/prefs.h"

namespace {
constexpr int kShippedTemplateCount = 30;
}  // namespace

// Every level with everything bought (the fastest runner, where bends are
// hardest to hold); the first two with nothing bought (the career test covers
// the grades in between). One test per case, so they run side by side.
struct ShippedLevelCase {
  int level;
  bool topGrades;
  friend void PrintTo(const ShippedLevelCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.topGrades ? ", top grades" : ", first grades");
  }
};
class ShippedLevels : public GameFixture, public testing::WithParamInterface<ShippedLevelCase> {};

static std::vector<ShippedLevelCase> ShippedLevelCases() {
  std::vector<ShippedLevelCase> cases = {{1, false}, {2, false}};
  for (int n = 1; n <= kShippedTemplateCount; ++n) cases.push_back({n, true});
  return cases;
}

TEST_P(ShippedLevels, TheBotFinishesThem) {
  const ShippedLevelCase c = GetParam();
  Boot(c.level, [&] {
    if (!c.topGrades) return;
    // Above every table: the shop takes each line's top grade.
    eng::Prefs().SetInt(NameCode::PreSpeedGrade, 99);
    eng::Prefs().SetInt(NameCode::PreCapacityGrade, 99);
    eng::Prefs().SetInt(NameCode::PreRailCountGrade, 99);
  });
  ASSERT_EQ(Levels().CurrentTemplateName(), (c.level < 10 ? "Level_0" : "Level_") + std::to_string(c.level));
  UseBot();
  RunUntil([&] { return Session().gameState == GameStateEnum::Finish || Session().gameState == GameStateEnum::Failed; },
           30000);
  const eng::Vec3 p = Player().GetTransform().Position();
  EXPECT_EQ(Session().gameState, GameStateEnum::Finish)
      << "stopped in " << GameStateName(Session().gameState) << " at frame " << Frame() << ", character at (" << p.x
      << ", " << p.y << ", " << p.z << "), rails left " << Rails().railCount;
  // A component that threw on the way is logged and skipped, so the run can
  // still finish: the level is only sound without any.
  for (const eng::StepError& e : Scene().StepErrors())
    ADD_FAILURE() << "frame " << e.frame << ", " << e.object << " " << e.component << "." << e.step << ": " << e.message;
  EXPECT_EQ(Scene().StepErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevels, testing::ValuesIn(ShippedLevelCases()),
                         [](const testing::TestParamInfo<ShippedLevelCase>& param) {
                           return "Level" + std::to_string(param.param.level) +
                                  (param.param.topGrades ? "TopGrades" : "FirstGrades");
                         });
