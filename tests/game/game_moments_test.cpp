// What a player waits for and feels, timed from the moments the game tells:
// the completed panel follows the last sale closely, a fall is shown for a
// moment before the restart panel, and a drag of the same share of the
// screen's width turns the runner the same on any screen.

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/ui/ui_geometry.h"
#include "platform/physics/box_collider.h"

class PlayerMoments : public GameFixture {};

TEST_F(PlayerMoments, TheCompletedPanelFollowsTheLastSale) {
  Boot(1);
  UseBot();
  ASSERT_TRUE(RunUntil([&] { return Shown(Ui().completedPanel); }, 20000));
  const int sold = EventFrame(NameCode::GameFinishEvent);
  const int last = MomentFrame("lastSale");
  const int panel = MomentFrame("panelShown", "CompletedPanel");
  ASSERT_GT(sold, 0);
  EXPECT_GT(last, sold) << "the goods fly to the sell points first";
  EXPECT_EQ(panel, Frame());
  EXPECT_GT(panel, last);
  EXPECT_LE(panel - last, 30) << "frames of 1/60 s from the last sale";
  const int money = DataManager::gameData().player.Money;
  Step(240);
  EXPECT_EQ(DataManager::gameData().player.Money, money) << "a sale came after the panel";
}

TEST_F(PlayerMoments, AFallIsShownBeforeTheRestartPanel) {
  const struct {
    const char* name;
    int level;
    const char* hazard;  // null: the rails run out
    const char* cause;
    int minFrames, maxFrames;  // from the failure to the panel
  } cases[] = {
      {"pond", 2, "Water_0", "Splash!", 60, 90},
      {"gap", 12, "Gap_0", "Fell in a gap!", 60, 90},
      {"rails", 2, nullptr, "Out of rails!", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.level);
    if (!c.hazard) Rails().UpdateRailCount(2);
    StartRun();
    if (c.hazard) {
      Step(10);
      eng::GameObject* volume = LevelChild(c.hazard);
      ASSERT_NE(volume, nullptr);
      const eng::Vec3 p = volume->GetTransform().Position();
      PlaceCharacter(eng::Vec3(p.x, p.y + volume->GetComponent<eng::BoxCollider>()->size.y - 0.2f, p.z));
    }
    ASSERT_TRUE(RunUntilState(GameStateEnum::Failed, 600));
    const int failed = MomentFrame("failed", c.cause);
    ASSERT_EQ(failed, Frame());
    const float yAtFailure = Player().GetTransform().Position().y;
    ASSERT_TRUE(Shown(Ui().restartPanel) || RunUntil([&] { return Shown(Ui().restartPanel); }, 200));
    const int panel = MomentFrame("panelShown", "RestartPanel");
    EXPECT_EQ(panel, Frame());
    EXPECT_GE(panel - failed, c.minFrames);
    EXPECT_LE(panel - failed, c.maxFrames);
    if (c.hazard) {
      EXPECT_LT(Player().GetTransform().Position().y, yAtFailure - 0.5f) << "the runner did not drop";
    }
    // The panel leaves the scene above it: the runner is seen over its top.
    const eng::UiRect panelRect = eng::ui::ScreenRectOf(*Ui().restartPanel->GetGameObject().GetComponent<eng::RectTransform>());
    const eng::Vec3 runner = eng::Camera::Main(Scene())->WorldToScreenPoint(Player().GetTransform().Position());
    EXPECT_GT(runner.z, 0.0f);
    EXPECT_GT(runner.y, panelRect.Max().y) << "the panel covers the runner";
    EXPECT_LT(runner.y, 0.95f * static_cast<float>(Scene().ScreenHeight()));
    EXPECT_FALSE(AnyFollowerPlaying());
    TearDown();
  }
}

TEST_F(PlayerMoments, ADragOfTheSameShareOfTheWidthTurnsTheSame) {
  // The heading after a drag of 5 % of the screen's width, held 40 frames.
  auto turn = [&](int width, float referenceWidth) {
    screenWidth_ = width;
    screenHeight_ = width * 16 / 9;
    Boot(1);
    Player().dragReferenceWidth = referenceWidth;
    StartRun();
    eng::Vec2 p = EmptySpot();
    Press(p);
    p.x += 0.05f * static_cast<float>(width);
    MoveTo(p);
    Step(40);
    const float heading = Player().Heading();
    Release();
    TearDown();
    return heading;
  };
  const float onePixelADegree = turn(1080, 0.0f);  // the rule on a 1080-wide screen
  ASSERT_GT(onePixelADegree, 10.0f);
  for (const int width : {540, 1080, 1440, 3240}) {
    SCOPED_TRACE(testing::Message() << width << " pixels wide");
    EXPECT_NEAR(turn(width, 1080.0f), onePixelADegree, 0.01f);
  }
  // In the screen's own pixels the narrow screen turns about half as far.
  EXPECT_LT(turn(540, 0.0f), 0.75f * onePixelADegree);
}

// After a level change the camera is behind the runner at once, looking down
// the route (+z), instead of flying back from where the last run ended.
TEST_F(PlayerMoments, TheCameraStaysBehindTheRunnerOnALevelChange) {
  enum class Change { Launch, NextLevel, TryAgain };
  const struct {
    const char* name;
    Change change;
  } cases[] = {{"the game starts", Change::Launch}, {"next level", Change::NextLevel}, {"try again", Change::TryAgain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(2);
    if (c.change != Change::Launch) {
      const bool finish = c.change == Change::NextLevel;
      if (!finish) Rails().UpdateRailCount(60);
      UseBot();
      const eng::Ref<eng::Transform>& panel = finish ? Ui().completedPanel : Ui().restartPanel;
      ASSERT_TRUE(RunUntil([&] { return Shown(panel); }, 20000));
      DropBot();
      Click(finish ? static_cast<const eng::Button&>(*Ui().nextLevelBtn) : *Ui().restartBtn);
    }
    ASSERT_EQ(Session().gameState, GameStateEnum::Ready);
    const eng::Transform& camera = eng::Camera::Main(Scene())->GetTransform();
    for (int i = 0; i < 90; ++i) {
      Step();
      ASSERT_LT(camera.Position().z, Player().GetTransform().Position().z) << "frame " << i << ": not behind the runner";
      ASSERT_LT(glm::distance(camera.Position(), Player().GetTransform().Position()), 30.0f) << "frame " << i;
      ASSERT_GT(camera.Forward().z, 0.5f) << "frame " << i << ": not looking down the route";
    }
    TearDown();
  }
}
