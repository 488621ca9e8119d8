// Starting the run with the first tap, and steering by horizontal drags.

#include "foundation/name_code.h"
#include "game_fixture.h"
#include "platform/prefs/prefs.h"
#include "player/bot_route.h"

using eng::Vec2;

namespace {
float HeadingOf(const PlayerController& p) { return p.GetTransform().EulerAngles().y; }
// Heading difference the short way round, so 359.9 and -0.1 compare equal.
float HeadingError(float yaw, float expected) { return std::abs(eng::math::DeltaAngle(expected, yaw)); }
}  // namespace

class RunStart : public GameFixture {};

TEST_F(RunStart, ShopTapsDoNotStartTheRunOrBuyAndAnEmptyTapDoes) {
  Boot();
  ASSERT_FALSE(OverUi(EmptySpot()));
  for (const eng::Button* button : {Shop().speed_Btn.Get(), Shop().capacity_Btn.Get(), Shop().railCount_Btn.Get()}) {
    ASSERT_TRUE(OverUi(CenterOf(*button))) << button->GetGameObject().Name();
    Tap(CenterOf(*button));
    EXPECT_EQ(Session().gameState, GameStateEnum::Ready) << button->GetGameObject().Name();
  }
  // A clean store has no coins: nothing was bought and nothing was saved.
  EXPECT_EQ(DataManager::gameData().player.Money, 0);
  for (const char* key : {NameCode::PreSpeedGrade, NameCode::PreCapacityGrade, NameCode::PreRailCountGrade})
    EXPECT_FALSE(eng::Prefs().HasKey(key)) << key;
  EXPECT_FALSE(eng::Prefs().HasKey(NameCode::PreData));
  EXPECT_TRUE(Shown(Ui().upgradePanel));
  EXPECT_TRUE(Session().tapToStart->ActiveInHierarchy());
  EXPECT_FALSE(AnyFollowerPlaying());

  Tap(EmptySpot());
  EXPECT_EQ(Session().gameState, GameStateEnum::Playing);
  EXPECT_TRUE(AllFollowersPlaying());
  EXPECT_TRUE(Player().animator->GetBool(NameCode::ARun));
  EXPECT_FALSE(Session().tapToStart->ActiveInHierarchy());
  EXPECT_FALSE(Shown(Ui().upgradePanel));
}

TEST_F(RunStart, OnlyTheFirstTouchIsTested) {
  Boot();
  const Vec2 button = CenterOf(*Shop().speed_Btn);
  const Vec2 empty = EmptySpot();
  // Both fingers go down in one frame: finger 0 on a button decides.
  Feed([&](eng::Input& in) {
    in.TouchDown(0, button);
    in.TouchDown(1, empty);
  });
  Step();
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
  // Finger 0 stays on the button; finger 1 taps empty screen again.
  Feed([&](eng::Input& in) { in.TouchUp(1, empty); });
  Step();
  Feed([&](eng::Input& in) { in.TouchDown(1, empty); });
  Step(3);
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
}

TEST_F(RunStart, AFingerHeldThroughALevelChangeDoesNotStartTheNextRun) {
  Boot();
  StartRun();
  Press(EmptySpot());  // steering, and kept down from here on
  Rails().railCount = 0;
  ASSERT_TRUE(RunUntilState(GameStateEnum::Failed, 300));
  ASSERT_TRUE(Shown(Ui().restartPanel));

  // A second finger presses "Try again" while the first stays down.
  const Vec2 restart = CenterOf(*Ui().restartBtn);
  Feed([&](eng::Input& in) { in.TouchDown(1, restart); });
  Step();
  Feed([&](eng::Input& in) { in.TouchUp(1, restart); });
  Step();
  ASSERT_EQ(CountEvents(NameCode::GameReStartEvent), 1) << "the restart button did not click";
  Step(30);
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready);

  Release();
  EXPECT_EQ(Session().gameState, GameStateEnum::Ready);
  Tap(EmptySpot());
  EXPECT_EQ(Session().gameState, GameStateEnum::Playing);
}

class Steering : public GameFixture {
protected:
  // Runs with a turn rate high enough that each frame's turn reaches the
  // target, so the yaw shows the target itself.
  void BootRunning() {
    Boot();
    StartRun();
    Player().turnSpeed = 1000.0f;
  }
};

TEST_F(Steering, HeadingFromYaw) {
  Boot();
  const struct {
    float yaw, heading;
  } cases[] = {{0, 0}, {45, 45}, {90, 90}, {180, 180}, {269, 269}, {271, -89}, {300, -60}, {359, -1}};
  for (const auto& c : cases) {
    Player().GetTransform().SetRotation(eng::math::Euler(0, c.yaw, 0));
    EXPECT_NEAR(Player().Heading(), c.heading, 1e-3f) << "yaw " << c.yaw;
  }
}

TEST_F(Steering, ADragSetsTheTargetAtMostNinetyAheadOfTheHeading) {
  const struct {
    const char* name;
    float startYaw;
    std::vector<float> drags;   // pixels per frame
    std::vector<float> yaws;    // yaw after each
  } cases[] = {
      {"200 px right clamps to 90, 30 back gives 60", 0, {200, -30}, {90, 60}},
      {"the same to the left", 0, {-200, 30}, {-90, -60}},
      {"pressed at yaw 300 the target starts at -60", 300, {200}, {30}},
      {"the clamp follows the heading", 0, {40, 40, 40}, {40, 80, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BootRunning();
    Player().GetTransform().SetRotation(eng::math::Euler(0, c.startYaw, 0));
    Vec2 p = EmptySpot();
    Press(p);
    EXPECT_LT(HeadingError(HeadingOf(Player()), c.startYaw), 1e-3f) << "the press frame turned";
    for (size_t i = 0; i < c.drags.size(); ++i) {
      p.x += c.drags[i];
      MoveTo(p);
      EXPECT_LT(HeadingError(HeadingOf(Player()), c.yaws[i]), 1e-2f) << "drag " << i << ": yaw " << HeadingOf(Player());
    }
    Release();
    TearDown();
  }
}

TEST_F(Steering, APressBeforeTheRunSteersFromTheFirstPlayingFrame) {
  Boot();
  Player().turnSpeed = 1000.0f;
  // Held over a shop button, so the press does not start the run.
  Vec2 p = CenterOf(*Shop().speed_Btn);
  Press(p);
  p.x += 50;
  MoveTo(p);
  Step(5);
  ASSERT_EQ(Session().gameState, GameStateEnum::Ready);
  EXPECT_LT(HeadingError(HeadingOf(Player()), 0), 1e-3f);
  // The state turns Playing while the finger stays down.
  Session().gameState = GameStateEnum::Playing;
  Step();
  EXPECT_LT(HeadingError(HeadingOf(Player()), 50), 1e-2f) << HeadingOf(Player());
}

TEST_F(Steering, ReleasingStopsTheTurn) {
  Boot();
  StartRun();
  Player().routeEase = 0;  // the lifted finger leaves the heading where it was
  // The saved turn rate: the character trails its target.
  Vec2 p = EmptySpot();
  Press(p);
  p.x += 60;
  MoveTo(p);
  Step(10);
  const float turning = HeadingOf(Player());
  ASSERT_GT(turning, 1.0f);
  ASSERT_LT(turning, 40.0f);
  Release();
  const float released = HeadingOf(Player());
  Step(30);
  EXPECT_NEAR(HeadingOf(Player()), released, 1e-3f);
  EXPECT_EQ(Session().gameState, GameStateEnum::Playing);
}

// A slip: a drag 40 degrees off the route, held, then lifted. While the finger
// is down the route ease changes nothing; after the lift and its delay the
// runner turns back toward the route gently; with the ease off it holds on.
TEST_F(Steering, AfterTheLiftTheRunnerEasesBackTowardTheRoute) {
  auto routeYaw = [this] {
    const BotRoute& route = *Levels().CurrentLevel()->GetComponentInChildren<BotRoute>();
    const eng::Vec3 p = Player().GetTransform().Position();
    std::size_t cursor = 0;
    eng::Vec2 aim;
    EXPECT_TRUE(route.AimAhead(p, Player().routeLookAhead, cursor, aim));
    return std::atan2(aim.x - p.x, aim.y - p.z) * eng::kRad2Deg;
  };
  float heldYaw[2] = {0, 0};
  for (float ease : {0.0f, 0.6f}) {
    SCOPED_TRACE(testing::Message() << "ease " << ease);
    Boot();
    StartRun();
    Player().routeEase = ease;
    Vec2 p = EmptySpot();
    Press(p);
    p.x += 40;
    MoveTo(p);
    Step(40);  // held still: the runner closes on the drag's target
    heldYaw[ease > 0] = HeadingOf(Player());
    Release();
    const float lifted = HeadingOf(Player());
    ASSERT_GT(HeadingError(lifted, routeYaw()), 20.0f) << "the slip did not leave the route";
    Step(static_cast<int>(Player().routeEaseDelay * 60.0f) - 2);
    EXPECT_LT(HeadingError(HeadingOf(Player()), lifted), 1e-3f) << "turned before the delay";
    const float before = HeadingError(HeadingOf(Player()), routeYaw());
    float last = HeadingOf(Player()), fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
      Step();
      fastest = std::max(fastest, HeadingError(HeadingOf(Player()), last));
      last = HeadingOf(Player());
    }
    const float after = HeadingError(HeadingOf(Player()), routeYaw());
    if (ease == 0.0f) {
      EXPECT_LT(HeadingError(HeadingOf(Player()), lifted), 1e-3f);
    } else {
      EXPECT_LT(after, 0.5f * before) << before << " -> " << after;
      EXPECT_LT(fastest, 1.0f) << "degrees in one frame: not gentle";
    }
    TearDown();
  }
  EXPECT_EQ(heldYaw[0], heldYaw[1]) << "the ease acted while the finger was down";
}
