// The restart panel says why the run failed, and for the rail budget points
// at the Rails card. A fall is shown before the panel opens.

#include "game_fixture.h"
#include "platform/core/layers.h"
#include "platform/physics/box_collider.h"
#include "ui/fail_cause.h"

class FailPanel : public GameFixture {};

TEST_F(FailPanel, NamesTheCause) {
  enum class How { RailsRunOut, Hazard, PlainVolume };
  const struct {
    const char* name;
    How how;
    int level;
    const char* hazard;  // the failure volume the character is dropped into
    std::string FailCause::*title;
    std::string FailCause::*hint;
  } cases[] = {
      {"rails used up", How::RailsRunOut, 2, nullptr, &FailCause::railsTitle, &FailCause::railsHint},
      {"into a pond", How::Hazard, 2, "Water_0", &FailCause::splashTitle, &FailCause::splashHint},
      {"into a gap", How::Hazard, 12, "Gap_0", &FailCause::gapTitle, &FailCause::gapHint},
      // A failure volume that is neither water nor a gap.
      {"off the track", How::PlainVolume, 2, "Water_0", &FailCause::fallTitle, &FailCause::fallHint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.level);
    if (c.how == How::RailsRunOut) Rails().UpdateRailCount(2);
    StartRun();
    if (c.hazard) {
      Step(10);
      eng::GameObject* volume = LevelChild(c.hazard);
      ASSERT_NE(volume, nullptr);
      if (c.how == How::PlainVolume) {
        volume->SetName("Ditch");
        volume->SetLayer(eng::layers::FromName("Default"));
      }
      // Just below the volume's top: the next move is inside it.
      const eng::Vec3 p = volume->GetTransform().Position();
      PlaceCharacter(eng::Vec3(p.x, p.y + volume->GetComponent<eng::BoxCollider>()->size.y - 0.2f, p.z));
    }
    ASSERT_TRUE(RunUntilState(GameStateEnum::Failed, 600));
    ASSERT_TRUE(RunUntil([&] { return Shown(Ui().restartPanel); }, 120));
    const FailCause& cause = *Ui().restartPanel->GetGameObject().GetComponent<FailCause>();
    EXPECT_EQ(cause.title->GetText(), cause.*c.title);
    EXPECT_EQ(cause.hint->GetText(), cause.*c.hint);
    EXPECT_EQ(cause.title->GetText(), GameManager::FailureTitle(Session().FailureCause()));
    const bool rails = c.how == How::RailsRunOut;
    EXPECT_EQ(cause.hint->GetText().find("Rails card") != std::string::npos, rails);
    EXPECT_EQ(cause.railsIcon->ActiveSelf(), rails);
    TearDown();
  }
}
