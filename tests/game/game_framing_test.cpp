// What the cameras show: the runner throughout, the carriages while running,
// and at the end the stopped train and both sell points.

#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/prefs/prefs.h"

namespace {

// Inside the screen with a small margin, and in front of the camera.
bool InView(const eng::Scene& scene, const eng::Vec3& world) {
  const eng::Vec3 s = eng::Camera::Main(const_cast<eng::Scene&>(scene))->WorldToScreenPoint(world);
  const float w = static_cast<float>(scene.ScreenWidth()), h = static_cast<float>(scene.ScreenHeight());
  return s.z > 0 && s.x > 0.02f * w && s.x < 0.98f * w && s.y > 0.02f * h && s.y < 0.98f * h;
}

}  // namespace

class Framing : public GameFixture {};

TEST_F(Framing, TheRunnerTheTrainAndTheSellPointsStayInTheShot) {
  for (int level : {1, 30}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    Boot(level, [] {
      // Every line at its top grade (stored grades above a table are clamped to it).
      for (const char* key : {"SpeedGrade", "CapacityGrade", "PreRailCountGrade"}) eng::Prefs().SetInt(key, 99);
    });
    UseBot();
    ASSERT_TRUE(RunUntilState(GameStateEnum::Playing, 100));
    int frames = 0, runnerOut = 0, carriageOut = 0;
    const eng::Transform& firstCarriage = Player().splineControllers.at(1)->GetTransform();
    ASSERT_TRUE(RunUntil(
        [&] {
          ++frames;
          if (!InView(Scene(), Player().GetTransform().Position())) ++runnerOut;
          if (Session().gameState == GameStateEnum::Playing && !InView(Scene(), firstCarriage.Position())) ++carriageOut;
          return Session().gameState == GameStateEnum::Finish;
        },
        20000));
    EXPECT_EQ(runnerOut, 0) << "of " << frames << " frames";
    EXPECT_EQ(carriageOut, 0) << "of " << frames << " frames";

    // The sale: the train stopped below, both sell points ahead.
    Step(90);
    const LevelMessage& anchors = *Levels().GetLevelMessage();
    EXPECT_TRUE(InView(Scene(), Player().GetTransform().Position()));
    EXPECT_TRUE(InView(Scene(), Player().splineControllers.at(0)->GetTransform().Position()));
    EXPECT_TRUE(InView(Scene(), firstCarriage.Position()));
    EXPECT_TRUE(InView(Scene(), anchors.sellPos_->Position()));
    EXPECT_TRUE(InView(Scene(), anchors._sellPos->Position()));
    TearDown();
  }
}

// From the finish line to the end the camera moves to the level's view; the
// train and the station stay in the shot all the way, where the fixed level
// camera first showed an empty plaza until the train came in.
TEST_F(Framing, TheTrainAndTheStationShareTheShotAfterTheFinishLine) {
  const struct {
    int level;
    bool rides;
  } cases[] = {{1, true}, {30, true}, {1, false}};
  for (const auto& [level, rides] : cases) {
    SCOPED_TRACE(testing::Message() << "level " << level << (rides ? ", riding" : ", fixed"));
    Boot(level, [] {
      // Every line at its top grade (a stored grade past the table reads as the top).
      for (const char* key : {"SpeedGrade", "CapacityGrade", "PreRailCountGrade"}) eng::Prefs().SetInt(key, 99);
    });
    Session().levelCameraRidesTrain = rides;
    UseBot();
    ASSERT_TRUE(RunUntilState(GameStateEnum::Completed, 20000));
    const eng::Transform& locomotive = Player().splineControllers.at(0)->GetTransform();
    const eng::GameObject* station = LevelChild("Scenery/Station");  // the building
    ASSERT_NE(station, nullptr);
    int frames = 0, out = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          ++frames;
          if (!InView(Scene(), locomotive.Position()) || !InView(Scene(), station->GetTransform().Position())) ++out;
          return Session().gameState == GameStateEnum::Finish;
        },
        2000));
    if (rides) {
      EXPECT_EQ(out, 0) << "of " << frames << " frames";
    } else {
      EXPECT_GT(out, frames / 10) << "the fixed camera kept the train in the shot";
    }
    TearDown();
  }
}

// With the upgrade cards up the player sees what the upgrades are for: the
// runner and every car of the train, above the cards, on a small and on a
// tall phone. The main camera alone leaves the carriages behind the cards.
TEST_F(Framing, AtTheStartTheWholeTrainShowsAboveTheCards) {
  const struct {
    int width, height;
    bool readyView;
  } cases[] = {{540, 960, true}, {1080, 2400, true}, {540, 960, false}};
  for (const auto& [width, height, readyView] : cases) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << (readyView ? ", ready view" : ", main camera"));
    screenWidth_ = width;
    screenHeight_ = height;
    Boot(1, [&, ready = readyView] {  // clang 14 cannot capture a structured binding itself
      if (!ready) Session().cinema_Ready = nullptr;
    });
    Step(3);
    ASSERT_EQ(Session().gameState, GameStateEnum::Ready);
    const float cardsTop = eng::ui::ScreenRectOf(*Ui().upgradePanel->GetGameObject().GetComponent<eng::RectTransform>()).Max().y;
    const eng::Camera& camera = *eng::Camera::Main(Scene());
    int hidden = 0;
    // Each car's two ends, and the runner.
    std::vector<eng::Vec3> points{Player().GetTransform().Position()};
    for (const auto& car : Player().splineControllers) {
      const eng::Vec3 c = car->GetTransform().Position();
      points.push_back(c + eng::Vec3(0, 0, 1.1f));
      points.push_back(c - eng::Vec3(0, 0, 1.1f));
    }
    for (const eng::Vec3& p : points)
      if (!InView(Scene(), p) || camera.WorldToScreenPoint(p).y < cardsTop) ++hidden;
    if (readyView)
      EXPECT_EQ(hidden, 0);
    else
      EXPECT_GT(hidden, 0);
    TearDown();
  }
}
