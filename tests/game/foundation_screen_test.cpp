// World-to-UI conversions and name searches, in the real main scene.

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_host.h"
#include "foundation/search_utils.h"
#include "platform/camera/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/transform_tools.h"
#include "ui/ui_manager.h"

using namespace eng;

// Calls the static UI helpers against a running 540 by 960 game and compares the results with
// known positions, parents and names. Each test gets its own host, whose scene has run one frame
// before the body starts. The UI root is reached through UIManager::instance, so the host must be
// alive. The angle table takes plain numbers and needs no scene.
class ScreenTools : public ::testing::Test {
protected:
  app::GameHost host{[] {
    app::GameOptions o;
    o.inMemoryPrefs = true;
    o.screenWidth = 540;
    o.screenHeight = 960;
    return o;
  }()};
  // Must stay below host: members are initialised in declaration order, and this reference comes
  // from it.
  Scene& scene = host.GetScene();
  void SetUp() override { scene.Frame(1.0f / 60); }
};

TEST_F(ScreenTools, WorldPosToUguiMapsTheCentreAndTheCorner) {
  Camera& cam = *Camera::Main(scene);
  const Vec3 centre = cam.ScreenToWorldPoint(Vec3(270, 480, 10));
  const Vec2 c = TransformTools::WorldPosToUgui(centre);
  EXPECT_NEAR(c.x, 0, 0.05);
  EXPECT_NEAR(c.y, 0, 0.05);
  const Vec3 corner = cam.ScreenToWorldPoint(Vec3(540, 960, 10));
  // UI coordinates count from the centre, so the screen corner lands at half the root's size.
  const Vec2 root = UIManager::instance->GetGameObject().GetComponent<RectTransform>()->Size();
  const Vec2 k = TransformTools::WorldPosToUgui(corner);
  EXPECT_NEAR(k.x, root.x / 2, 0.5);
  EXPECT_NEAR(k.y, root.y / 2, 0.5);
}

TEST_F(ScreenTools, ConvertToRectTransformUsesTheDefaultsForZero) {
  auto& thing = scene.CreateGameObject("thing");
  // The 1e-6 is not exactly zero, yet it has to count as zero.
  TransformTools::ConvertToRectTransform(thing.GetTransform(), Vec3(1e-6f, 0, 0), Vec3(0.0f));
  EXPECT_EQ(thing.GetTransform().LocalScale(), Vec3(100.0f));
  // The expected angles make a round trip through math::Euler, since -19 may read back as 341.
  EXPECT_TRUE(math::Approximately(thing.GetTransform().EulerAngles(), math::EulerAngles(math::Euler(33, 142, -19))));
  EXPECT_EQ(thing.Layer(), 5);
  EXPECT_EQ(thing.GetTransform().Parent(), &UIManager::instance->GetTransform());
  EXPECT_NE(thing.GetComponent<RectTransform>(), nullptr);
}

TEST_F(ScreenTools, SearchFindsActiveObjectsByNameDepthFirst) {
  Transform& canvas = UIManager::instance->GetTransform();
  Text* count = SearchUtils::LFirstOrDefault<Text>(canvas, "CoinCount");
  ASSERT_NE(count, nullptr);
  // "Price" labels sit in three buttons: the first in hierarchy order comes first.
  const auto prices = SearchUtils::LWhere<Text>(canvas, "Price");
  ASSERT_EQ(prices.size(), 3u);
  EXPECT_EQ(prices[0]->GetTransform().Parent()->GetGameObject().Name(), "Speed_Btn");
  // The completed panel starts inactive: its labels are not found.
  EXPECT_FALSE(SearchUtils::LAny<Text>(canvas, "Label"));
  EXPECT_TRUE(SearchUtils::LAny<Transform>(canvas, "Canvas"));  // the object itself counts
}

TEST(CalculaAngleTest, AnglesFromPlusY) {
  // Angles grow counter-clockwise: +x gives -90 and -x gives 90. The sign of a zero y matters:
  // (-1, -0) gives -270, the same direction a full turn away.
  struct Case {
    float x, y;
    double expected;
  } cases[] = {{0, 1, 0}, {1, 0, -90}, {-1, 0, 90}, {0, -1, 180}, {0, 0, -90}, {-1, -0.0f, -270}};
  for (const auto& c : cases) EXPECT_NEAR(TransformTools::CalculaAngle(c.x, c.y), c.expected, 1e-9) << c.x << "," << c.y;
}
