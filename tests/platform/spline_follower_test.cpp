// The track spline as a component and the followers that run on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_vec.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/spline/register_spline.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/track_spline.h"
#include "scene_text.h"

using namespace eng;

namespace {

constexpr float kFrame = 0.02f;  // one fixed step per frame keeps the arithmetic exact

// A straight track along +z from the origin and one follower on it.
class FollowerTest : public ::testing::Test {
protected:
  void SetUp() override {
    spline = scene.CreateGameObject("Track").AddComponent<TrackSpline>();
    spline->SetPoints({{0, 0, 0}, {0, 0, 10}});
    follower = scene.CreateGameObject("Loco").AddComponent<SplineFollower>();
    follower->SetSpline(spline);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  Transform& Loco() { return follower->GetTransform(); }

  Scene scene;
  TrackSpline* spline = nullptr;
  SplineFollower* follower = nullptr;
};

}  // namespace

TEST_F(FollowerTest, SettingThePositionPlacesTheObjectAtOnceFacingAlong) {
  follower->SetPosition(4.0f);
  ExpectVec(Loco().Position(), {0, 0, 4});
  ExpectVec(Loco().Forward(), {0, 0, 1});
  ExpectVec(Loco().Up(), {0, 1, 0});

  // Uphill and to the right: forward follows the slope, up stays as near world up as it can.
  spline->SetPoints({{0, 0, 0}, {3, 4, 0}});
  follower->SetPosition(2.5f);
  ExpectVec(Loco().Position(), {1.5f, 2, 0});
  ExpectVec(Loco().Forward(), {0.6f, 0.8f, 0});
  ExpectVec(Loco().Up(), {-0.8f, 0.6f, 0});
  ExpectVec(Loco().Right(), {0, 0, -1});
}

TEST_F(FollowerTest, PlacesInWorldSpaceOfAMovedAndTurnedSpline) {
  spline->GetTransform().SetPositionAndRotation({5, 1, 0}, math::Euler(0, 90, 0));
  follower->SetPosition(4.0f);
  // Local +z is world +x after a yaw of 90.
  ExpectVec(Loco().Position(), {9, 1, 0});
  ExpectVec(Loco().Forward(), {1, 0, 0});
  ExpectVec(spline->PositionAtDistance(10.0f), {15, 1, 0});
  ExpectVec(spline->GetPoint(1), {0, 0, 10});  // points stay in local space
}

TEST_F(FollowerTest, PlayingAdvancesByTheSpeedMagnitude) {
  for (float speed : {5.0f, -5.0f}) {
    SCOPED_TRACE(speed);
    follower->SetPosition(1.0f);
    follower->SetSpeed(speed);
    follower->Play();
    Frames(10);  // 0.2 s
    EXPECT_NEAR(follower->Position(), 2.0f, 1e-4f);
    ExpectVec(Loco().Position(), {0, 0, 2});
  }
}

TEST_F(FollowerTest, PauseHoldsAndPlayResumes) {
  follower->SetSpeed(10.0f);
  Frames(5);
  EXPECT_EQ(follower->Position(), 0.0f);  // not playing yet
  follower->Play();
  Frames(5);
  follower->Pause();
  Frames(5);
  EXPECT_NEAR(follower->Position(), 1.0f, 1e-4f);
  follower->Play();
  Frames(5);
  EXPECT_NEAR(follower->Position(), 2.0f, 1e-4f);
}

TEST_F(FollowerTest, WaitsAtTheEndAndRunsOnWhenTheTrackGrows) {
  follower->SetPosition(9.0f);
  follower->SetSpeed(50.0f);  // 1 unit a frame
  follower->Play();
  Frames(3);
  EXPECT_FLOAT_EQ(follower->Position(), 10.0f);
  ExpectVec(Loco().Position(), {0, 0, 10});

  // Rails laid one per frame, 0.5 apart straight on: it keeps up with them.
  for (int i = 1; i <= 4; ++i) {
    spline->AppendPoint({0, 0, 10 + 0.5f * i});
    scene.Frame(kFrame);
    EXPECT_NEAR(follower->Position(), 10 + 0.5f * i, 1e-4f) << i;
    ExpectVec(Loco().Position(), {0, 0, 10 + 0.5f * i});
  }
  spline->AppendPoint({0, 0, 20});
  Frames(2);
  EXPECT_NEAR(follower->Position(), 14.0f, 1e-4f);  // back to its own pace
}

TEST_F(FollowerTest, SeesPointsDeletedUnderIt) {
  spline->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
  follower->SetPosition(18.0f);
  spline->DeletePoint(2);
  EXPECT_FLOAT_EQ(spline->Length(), 10.0f);
  scene.Frame(kFrame);  // paused, but re-placed at the new end
  ExpectVec(Loco().Position(), {0, 0, 10});
}

TEST_F(FollowerTest, StaysPutOnASplineWithFewerThanTwoPoints) {
  Loco().SetPosition({7, 7, 7});
  for (const std::vector<Vec3>& points : {std::vector<Vec3>{}, std::vector<Vec3>{{1, 1, 1}}}) {
    spline->SetPoints(points);
    follower->SetSpeed(3.0f);
    follower->Play();
    follower->SetPosition(2.0f);
    Frames(3);
    ExpectVec(Loco().Position(), {7, 7, 7});
    EXPECT_EQ(follower->Position(), 2.0f);
  }
  follower->SetSpline(nullptr);
  Frames(1);
  ExpectVec(Loco().Position(), {7, 7, 7});
}

TEST_F(FollowerTest, ResetToTheFirstTwoPointsPutsTheTrainBack) {
  // A long laid track, then the level change: delete point 2 while there are
  // three or more, and the train goes back to its start distances.
  for (int i = 1; i <= 300; ++i) spline->AppendPoint({0.01f * i, 0, 10 + i});
  auto* carriage = scene.CreateGameObject("Carriage").AddComponent<SplineFollower>();
  carriage->SetSpline(spline);
  follower->SetPosition(250.0f);
  carriage->SetPosition(245.0f);

  while (spline->PointCount() >= 3) spline->DeletePoint(2);
  EXPECT_EQ(spline->PointCount(), 2);
  EXPECT_FLOAT_EQ(spline->Length(), 10.0f);

  follower->SetPosition(3.0f);
  carriage->SetPosition(1.5f);
  ExpectVec(Loco().Position(), {0, 0, 3});
  ExpectVec(carriage->GetTransform().Position(), {0, 0, 1.5f});
  ExpectVec(Loco().Forward(), {0, 0, 1});
}

TEST(SplineComponents, LoadFromSceneData) {
  RegisterSplineComponents();
  RegisterSplineComponents();  // a second call must not register twice
  Scene scene;
  const std::string doc = R"({ "objects": [
    { "name": "Track", "components": [ { "type": "TrackSpline", "points": [[0, 0, 0], [0, 0, 4], [4, 0, 8]] } ] },
    { "name": "Loco", "components": [
      { "type": "SplineFollower", "spline": { "ref": "Track" }, "position": 2, "speed": -3, "playing": true } ] }
  ] })";
  LoadSceneText(scene, doc, "track.json");
  auto* spline = scene.Find("Track")->GetComponent<TrackSpline>();
  auto* follower = scene.Find("Loco")->GetComponent<SplineFollower>();
  ASSERT_EQ(spline->PointCount(), 3);
  ExpectVec(spline->GetPoint(2), {4, 0, 8});
  EXPECT_EQ(follower->Spline(), spline);
  EXPECT_EQ(follower->Speed(), -3.0f);
  EXPECT_TRUE(follower->Playing());

  scene.Frame(0.02f);  // Start places it, the first Update moves it on
  EXPECT_NEAR(follower->Position(), 2.06f, 1e-4f);
  ExpectVec(follower->GetTransform().Position(), spline->PositionAtDistance(2.06f));

  const std::string bad = R"({ "objects": [
    { "name": "Bad", "components": [ { "type": "TrackSpline", "points": [[0, 0]] } ] } ] })";
  try {
    LoadSceneText(scene, bad, "bad.json");
    FAIL() << "a two-number point was accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("points"), std::string::npos) << e.what();
  }
}
