// The volumes that end a run: finish line, end and failure.

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/prefs/prefs.h"

namespace {
eng::CameraBrain& Brain(eng::Scene& scene) {
  return *eng::Camera::Main(scene)->GetGameObject().GetComponent<eng::CameraBrain>();
}
}  // namespace

class RunEnd : public GameFixture {};

TEST_F(RunEnd, FinishLineThenEndThenNextLevel) {
  Boot(1);
  // The fixed wait of the first design; the panel that follows the last sale
  // is timed by the moments test.
  Session().winPanelAfterLastSale = -1.0f;
  // A level change first, so that the cut back to the main camera has set
  // the values the finish line must replace.
  Levels().RestartLevel();
  eng::VirtualCamera& levelCamera = *Levels().GetLevelMessage()->virtualCamera;
  ASSERT_EQ(levelCamera.Priority(), 9);
  ASSERT_FLOAT_EQ(Brain(Scene()).defaultBlendTime, 0.01f);

  UseBot();
  ASSERT_TRUE(RunUntilState(GameStateEnum::Completed, 5000));
  EXPECT_EQ(CountEvents(NameCode::GameCompletedEvent), 1);
  EXPECT_EQ(EventFrame(NameCode::GameCompletedEvent), Frame());
  EXPECT_EQ(levelCamera.Priority(), 11);
  EXPECT_EQ(Session().cinema_Main->Priority(), 10);
  EXPECT_FLOAT_EQ(Brain(Scene()).defaultBlendTime, 2.5f);
  EXPECT_EQ(Brain(Scene()).ActiveVirtualCamera(), &levelCamera);
  EXPECT_TRUE(AllFollowersPlaying());

  // Over the next 3 s the character lines up with the end point and turns to +z.
  Step(185);
  ASSERT_EQ(Session().gameState, GameStateEnum::Completed);
  EXPECT_NEAR(Player().GetTransform().Position().x, Levels().GetLevelMessage()->playerEndPos->Position().x, 0.05f);
  EXPECT_LT(glm::distance(Player().GetTransform().Forward(), eng::Vec3(0, 0, 1)), 1e-3f);
  // Dragging no longer steers.
  DropBot();
  eng::Vec2 p = EmptySpot();
  Press(p);
  p.x += 100;
  MoveTo(p);
  Release();
  EXPECT_LT(glm::distance(Player().GetTransform().Forward(), eng::Vec3(0, 0, 1)), 1e-3f);

  ASSERT_TRUE(RunUntilState(GameStateEnum::Finish, 2000));
  const int finishFrame = Frame();
  const int railsAtFinish = Rails().RailsLaid();
  EXPECT_FALSE(AnyFollowerPlaying());
  EXPECT_FALSE(Player().animator->GetBool(NameCode::ARun));
  EXPECT_EQ(CountEvents(NameCode::GameFinishEvent), 0);
  const eng::Vec3 stoppedAt = Player().GetTransform().Position();

  // One second later the goods are sold...
  ASSERT_TRUE(RunUntil([&] { return CountEvents(NameCode::GameFinishEvent) > 0; }, 200));
  EXPECT_NEAR(Frame() - finishFrame, 60, 1);
  const int soldFrame = Frame();
  EXPECT_FALSE(Shown(Ui().completedPanel));
  // ...and three seconds after that the completed panel shows.
  ASSERT_TRUE(RunUntil([&] { return Shown(Ui().completedPanel); }, 400));
  EXPECT_NEAR(Frame() - soldFrame, 180, 1);
  EXPECT_EQ(Session().gameState, GameStateEnum::Finish);
  EXPECT_LT(glm::distance(Player().GetTransform().Position(), stoppedAt), 1e-3f);
  EXPECT_EQ(Rails().RailsLaid(), railsAtFinish);

  Click(*Ui().nextLevelBtn);
  EXPECT_EQ(Levels().LevelNum(), 2);
  EXPECT_EQ(eng::Prefs().GetInt(NameCode::LevelNum), 2);
  EXPECT_EQ(Levels().CurrentTemplateName(), "Level_02");
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
  EXPECT_FALSE(Shown(Ui().completedPanel));
  Step();
  // The cards are up: the ready view shows the whole train; the first tap
  // hands over to the main camera, never back to the level's.
  ASSERT_TRUE(Session().cinema_Ready);
  EXPECT_EQ(Brain(Scene()).ActiveVirtualCamera(), Session().cinema_Ready.Get());
  StartRun();
  Step();
  EXPECT_EQ(Brain(Scene()).ActiveVirtualCamera(), Session().cinema_Main.Get());
}

// Level 2's pond is a failure volume beside the route. The character is
// put just above it; its next move carries it in.
TEST_F(RunEnd, FailureVolumeEndsTheRunEvenAfterTheFinishLine) {
  for (const GameStateEnum from : {GameStateEnum::Playing, GameStateEnum::Completed}) {
    SCOPED_TRACE(GameStateName(from));
    Boot(2);
    Session().failPanelDelay = 0.0f;  // the panel at once; the shown fall is timed by the moments test
    UseBot();
    ASSERT_TRUE(RunUntilState(from, 5000));
    DropBot();
    // After the finish line the character lines up with the end point for
    // 3 s, moving its x whatever else happens; let that finish first.
    if (from == GameStateEnum::Completed) Step(190);
    ASSERT_EQ(Session().gameState, from);
    eng::GameObject* pond = LevelChild("Water_0");
    ASSERT_NE(pond, nullptr);
    ASSERT_EQ(pond->Tag(), NameCode::Failed);
    const eng::Vec3 p = pond->GetTransform().Position();
    PlaceCharacter(eng::Vec3(p.x, 0.1f, p.z));
    ASSERT_TRUE(RunUntilState(GameStateEnum::Failed, 5));
    EXPECT_FALSE(Player().Character()->Enabled());
    EXPECT_TRUE(Shown(Ui().restartPanel));
    EXPECT_FALSE(AnyFollowerPlaying());
    EXPECT_FALSE(Player().animator->GetBool(NameCode::ARun));
    // Switched off, the character neither runs nor falls.
    const eng::Vec3 at = Player().GetTransform().Position();
    Step(60);
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), at), 1e-4f);
    EXPECT_EQ(Session().gameState, GameStateEnum::Failed);

    // "Try again": the character is back at the start and can run again.
    Click(*Ui().restartBtn);
    EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
    EXPECT_EQ(Levels().LevelNum(), 2);
    EXPECT_TRUE(Player().Character()->Enabled());
    EXPECT_LT(glm::length(Player().GetTransform().Position()), 1e-5f);
    StartRun();
    Step(30);
    EXPECT_GT(Player().GetTransform().Position().z, 1.0f);
    EXPECT_TRUE(AllFollowersPlaying());
    EXPECT_LE(std::abs(TrainGap()), 0.6f);
    TearDown();
  }
}

TEST_F(RunEnd, SellPointsAreDrawnEvenly) {
  Boot(1);
  const LevelMessage& level = *Levels().GetLevelMessage();
  const eng::Vec3 a = level.sellPos_->Position(), b = level._sellPos->Position();
  int first = 0;
  for (int i = 0; i < 2000; ++i) {
    const eng::Vec3 p = Session().GetSellPos();
    ASSERT_TRUE(p == a || p == b);
    if (p == a) ++first;
  }
  EXPECT_GT(first, 850);
  EXPECT_LT(first, 1150);
}
