// The restart panel says why the run failed, and for the rail budget points
// at the Rails card.

#include "game_fixture.h"
#include "ui/fail_cause.h"

class FailPanel : public GameFixture {};

TEST_F(FailPanel, NamesTheCause) {
  const struct {
    const char* name;
    bool railsRunOut;  // else the character is dropped into the first hazard
  } cases[] = {{"rails used up", true}, {"fell into a hazard", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(2);
    if (c.railsRunOut) Rails().UpdateRailCount(2);
    StartRun();
    if (!c.railsRunOut) {
      Step(10);
      const eng::Vec3 p = LevelChild("Water_0")->GetTransform().Position();
      PlaceCharacter(eng::Vec3(p.x, 0.1f, p.z));
    }
    ASSERT_TRUE(RunUntilState(GameStateEnum::Failed, 600));
    Step();
    ASSERT_TRUE(Shown(Ui().restartPanel));
    const FailCause& cause = *Ui().restartPanel->GetGameObject().GetComponent<FailCause>();
    EXPECT_EQ(cause.title->GetText(), c.railsRunOut ? cause.railsTitle : cause.fallTitle);
    EXPECT_EQ(cause.hint->GetText(), c.railsRunOut ? cause.railsHint : cause.fallHint);
    EXPECT_EQ(cause.hint->GetText().find("Rails card") != std::string::npos, c.railsRunOut);
    EXPECT_EQ(cause.railsIcon->ActiveSelf(), c.railsRunOut);
    TearDown();
  }
}
