// FenceWall: walls along a marker path, the outline gizmos, and
// `tracklayer tools fence`, which writes the built walls into a level file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/register_game.h"
#include "game_fixture.h"
#include "platform/core/json_text_io.h"
#include "platform/core/load_context.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gizmos.h"
#include "temp_dir.h"
#include "tools/fence_document.h"
#include "tools/fence_wall.h"
#include "tools/json_text.h"

using eng::Vec3;

namespace {

// Each test gets a fresh fixture and so its own empty scene. Most tests make a fence with Fence(),
// set its flags, build it, and read the result back through the holder child.
class FenceWallTest : public ::testing::Test {
protected:
  // The level files below name their components by type, so the types must be registered before a
  // file is loaded.
  void SetUp() override { RegisterAllComponents(); }

  // A FenceWall object with a path parent holding one point per position, named A, B, C...
  FenceWall& Fence(const std::vector<Vec3>& points) {
    // The path hangs under the fence object, so moving the fence moves the points too. Both
    // parents stand at the origin here, which makes each given position both local and world.
    // Letters serve as names for up to 26 points.
    eng::GameObject& go = scene_.CreateGameObject("Fence");
    eng::GameObject& path = scene_.CreateGameObject("Path", &go.GetTransform());
    for (std::size_t i = 0; i < points.size(); ++i)
      scene_.CreateGameObject(std::string(1, static_cast<char>('A' + i)), &path.GetTransform())
          .GetTransform()
          .SetPosition(points[i]);
    FenceWall* fence = go.AddComponent<FenceWall>();
    fence->PathParent = &path.GetTransform();
    return *fence;
  }
  // Null until a build has made the holder. The fence object itself is called "Fence", so the two
  // names do not clash.
  static eng::Transform* Holder(FenceWall& fence) { return fence.GetTransform().Find("FenceWall"); }
  // Needs a holder: the result of Holder is dereferenced unchecked, so callers build first. The
  // names come in child order, which is the order of the segments.
  static std::vector<std::string> WallNames(FenceWall& fence) {
    std::vector<std::string> names;
    for (eng::Transform* t : Holder(fence)->Children()) names.push_back(t->GetGameObject().Name());
    return names;
  }
  // Find gives back a single child, so a second holder left by a rebuild would go unseen through
  // Holder; this counts them all.
  static int HolderCount(FenceWall& fence) {
    int n = 0;
    for (eng::Transform* t : fence.GetTransform().Children()) n += t->GetGameObject().Name() == "FenceWall";
    return n;
  }

  eng::Scene scene_{"FenceWallTest"};
};

// Three points give two walls when open and three when closed. Fewer than three give none, even
// when closed, but the holder is still made, so the test can tell an empty build from no build.
TEST_F(FenceWallTest, SegmentsFollowThePathOrderAndCloseOnlyWhenAsked) {
  struct Case {
    std::vector<Vec3> points;
    bool close;
    std::vector<std::string> walls;
  } cases[] = {
      {{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false, {"A->B", "B->C"}},
      {{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true, {"A->B", "B->C", "C->A"}},
      {{{0, 0, 0}, {10, 0, 0}}, true, {}},
      {{{0, 0, 0}}, true, {}},
  };
  for (const Case& c : cases) {
    FenceWall& fence = Fence(c.points);
    fence.IsClose = c.close;
    fence.CreateFenceWall();
    ASSERT_NE(Holder(fence), nullptr);
    EXPECT_EQ(WallNames(fence), c.walls) << c.points.size() << " points, close " << c.close;
    // Each case builds its own fence, and the old one goes with its path and walls; the reference
    // is dead after this line.
    scene_.DestroyImmediate(fence.GetGameObject());
  }
}

TEST_F(FenceWallTest, BuildingAgainReplacesTheHolder) {
  // An open path of three points: two walls, and one point above the least that builds any.
  FenceWall& fence = Fence({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  fence.CreateFenceWall();
  fence.CreateFenceWall();
  EXPECT_EQ(HolderCount(fence), 1);
  EXPECT_EQ(WallNames(fence).size(), 2u);
  // Down to two points: the old walls go and an empty holder stays.
  scene_.DestroyImmediate(fence.PathParent->GetChild(2)->GetGameObject());
  fence.CreateFenceWall();
  EXPECT_EQ(HolderCount(fence), 1);
  EXPECT_TRUE(WallNames(fence).empty());
}

// Unlike a path that is too short, a missing path parent leaves not even an empty holder.
TEST_F(FenceWallTest, WithoutAPathParentNothingIsBuilt) {
  FenceWall& fence = Fence({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  fence.PathParent = nullptr;
  fence.CreateFenceWall();
  EXPECT_EQ(Holder(fence), nullptr);
}

// A yaw of 90 turns local x to -z and 270 turns it to +z. A segment towards -x keeps yaw 0 instead
// of 180: the box is symmetric, so it covers the same ground either way round.
TEST_F(FenceWallTest, WallStandsOnItsSegmentTurnedAlongIt) {
  struct Case {
    Vec3 to;
    float yaw;  // Euler y read back, in [0, 360)
  } cases[] = {{{10, 0, 0}, 0.0f}, {{0, 0, 10}, 270.0f}, {{0, 0, -10}, 90.0f}, {{-10, 0, 0}, 0.0f}};
  for (const Case& c : cases) {
    // The third point only makes the path long enough; the first wall is checked.
    FenceWall& fence = Fence({{0, 0, 0}, c.to, c.to * 2.0f});
    fence.CreateFenceWall();
    eng::GameObject& wall = Holder(fence)->GetChild(0)->GetGameObject();
    const auto* box = wall.GetComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The length is the 10 units of the segment plus 0.5. With height 10 and the centre at y = 5,
    // the box runs from 0 to 10 and stands on the path instead of straddling it.
    EXPECT_EQ(box->size, Vec3(10.5f, 10.0f, 1.0f));
    EXPECT_EQ(box->center, Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(wall.Layer(), eng::layers::FromName("Wall"));
    const Vec3 mid = c.to * 0.5f;
    EXPECT_NEAR(glm::distance(wall.GetTransform().Position(), mid), 0.0f, 1e-4f) << c.to.x << "," << c.to.z;
    // Euler angles may come back negative, so a turn is added before the remainder: -90 becomes
    // 270, while 0 becomes 360 and then 0 again.
    EXPECT_NEAR(std::fmod(wall.GetTransform().EulerAngles().y + 360.0f, 360.0f), c.yaw, 1e-3f) << c.to.x << "," << c.to.z;
    // The box's length (local x) lies along the segment.
    const Vec3 along = wall.GetTransform().TransformDirection(Vec3(1, 0, 0));
    // The absolute value lets the wall point either way along its segment, as it does for -x,
    // where the dot product is -1.
    EXPECT_NEAR(std::fabs(glm::dot(along, glm::normalize(c.to))), 1.0f, 1e-4f);
    EXPECT_EQ(wall.GetComponents<eng::Component>().size(), 1u) << "a wall carries only its collider";
    scene_.DestroyImmediate(fence.GetGameObject());
  }
}

TEST_F(FenceWallTest, MovingTheFenceObjectLeavesTheWallsOnThePoints) {
  FenceWall& fence = Fence({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  const eng::Transform& b = *fence.PathParent->GetChild(1);
  const eng::Transform& c = *fence.PathParent->GetChild(2);
  // Copies, taken before the move: b and c are references and give the moved positions afterwards.
  const Vec3 bWorld = b.Position(), cWorld = c.Position();
  fence.GetTransform().SetPosition(Vec3(30, 2, -7));
  fence.GetTransform().SetEulerAngles(Vec3(0, 35, 0));
  fence.CreateFenceWall();
  const eng::Transform& wall = *Holder(fence)->GetChild(1);  // B->C
  // The midpoint is taken from the points as they stand now, in world space, so a build that used
  // local positions under the turned and shifted fence would miss it.
  EXPECT_NEAR(glm::distance(wall.Position(), (b.Position() + c.Position()) * 0.5f), 0.0f, 1e-3f);
  EXPECT_NE(b.Position(), bWorld) << "the points moved with their parent";
  EXPECT_NE(c.Position(), cWorld);
}

// A and B coincide, so the first segment has length 0 and no direction to turn to: its size is 0 +
// 0.5 and its yaw stays 0. The third point is there to reach the three that a build needs.
TEST_F(FenceWallTest, PointsAtOnePlaceGiveAShortUnturnedWall) {
  FenceWall& fence = Fence({{3, 0, 3}, {3, 0, 3}, {8, 0, 3}});
  fence.CreateFenceWall();
  const eng::Transform& wall = *Holder(fence)->GetChild(0);
  EXPECT_EQ(wall.Position(), Vec3(3, 0, 3));
  EXPECT_EQ(wall.GetGameObject().GetComponent<eng::BoxCollider>()->size.x, 0.5f);
  EXPECT_NEAR(wall.EulerAngles().y, 0.0f, 1e-4f);
}

TEST_F(FenceWallTest, OutlineDrawsTheSegmentsWhileAskedTo) {
  FenceWall& fence = Fence({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  eng::Gizmos& gizmos = scene_.GetSystem<eng::Gizmos>();
  struct Case {
    bool isGizmos, close;
    std::size_t lines;
  } cases[] = {{false, true, 0}, {true, false, 2}, {true, true, 3}};
  for (const Case& c : cases) {
    fence.IsGizmos = c.isGizmos;
    fence.IsClose = c.close;
    // Collect starts the list afresh: the counts go 0, 2, 3 over the cases and do not add up.
    gizmos.Collect();
    EXPECT_EQ(gizmos.Lines().size(), c.lines) << c.isGizmos << c.close;
  }
  // The last case left the path closed, so the final line is the closing one, from C back to A.
  EXPECT_EQ(gizmos.Lines().back().from, Vec3(10, 0, 10));
  EXPECT_EQ(gizmos.Lines().back().to, Vec3(0, 0, 0));
  fence.GetGameObject().SetActive(false);
  gizmos.Collect();
  EXPECT_TRUE(gizmos.Lines().empty()) << "an inactive fence draws nothing";
}

TEST_F(FenceWallTest, BuildOnLoadBuildsBeforeTheFirstFrame) {
  FenceWall& fence = Fence({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  // No call to CreateFenceWall follows, so the walls found after the frame can only come from this
  // flag.
  fence.buildOnLoad = true;
  scene_.Frame(1.0f / 60.0f);
  ASSERT_NE(Holder(fence), nullptr);
  EXPECT_EQ(WallNames(fence).size(), 2u);
}

// ---- the fence tool on a level file

const char* kFencedLevel = R"({
  "objects": [
    {
      "name": "Level",
      "components": [{"type": "BotRoute", "points": [[0, 0, 0]]}],
      "children": [
        {"name": "Terrain", "position": [1, 2, 3]},
        {
          "name": "Walls", "position": [5, 0, 0],
          "components": [{"type": "FenceWall", "PathParent": {"ref": "Level/Walls/Path"}, "IsClose": true}],
          "children": [
            {"name": "Path", "children": [
              {"name": "P0", "position": [0, 0, 0]},
              {"name": "P1", "position": [0, 0, 10]},
              {"name": "P2", "position": [10, 0, 10]}]},
            {"name": "FenceWall", "children": [{"name": "Stale"}]}
          ]
        }
      ]
    }
  ]
})";

// The stream is a temporary, closed at the end of its statement, so the file is complete before
// its path is returned.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.File(name), std::ios::binary) << text;
  return dir.File(name);
}

TEST_F(FenceWallTest, FenceToolWritesTheWallsIntoTheDocument) {
  TempDir dir;
  const std::string path = Write(dir, "level.json", kFencedLevel);
  const nlohmann::ordered_json doc = BuildFenceWallDocument(scene_, path);
  const auto& walls = doc["objects"][0]["children"][1];
  ASSERT_EQ(walls["children"].size(), 2u) << "the stale holder is replaced, not kept beside the new one";
  EXPECT_EQ(walls["children"][0]["name"], "Path");
  const auto& holder = walls["children"][1];
  EXPECT_EQ(holder["name"], "FenceWall");
  // Three points with IsClose set: P0->P1, P1->P2 and P2->P0.
  ASSERT_EQ(holder["children"].size(), 3u);
  const auto& first = holder["children"][0];
  EXPECT_EQ(first["name"], "P0->P1");
  EXPECT_EQ(first["layer"], "Wall");
  // Local to the holder, which sits at the world origin inside Walls (at x = 5).
  EXPECT_EQ(holder["position"], eng::ParseOrderedJson("[-5.0, 0.0, 0.0]"));
  // Walls stands at x = 5, so P0 is at (5, 0, 0) and P1 at (5, 0, 10) in the world, with their
  // midpoint at (5, 0, 5). The holder's -5 cancels the 5 of Walls, so local and world positions
  // agree.
  EXPECT_EQ(first["position"], eng::ParseOrderedJson("[5.0, 0.0, 5.0]"));
  EXPECT_EQ(first["components"][0]["type"], "BoxCollider");
  EXPECT_EQ(first["components"][0]["size"], eng::ParseOrderedJson("[10.5, 10.0, 1.0]"));
  // Everything else as it was, keys in their order.
  EXPECT_EQ(eng::DumpJson(doc["objects"][0]["children"][0]), R"({"name":"Terrain","position":[1,2,3]})");
}

// The second run reads the first run's output, which already holds a built holder. Equal text
// shows that the holder is replaced in its place and that the numbers survive writing and reading.
// A scene of its own keeps the second level apart from the first.
TEST_F(FenceWallTest, FenceToolOutputLoadsAndBuildsToTheSameText) {
  TempDir dir;
  const std::string once = CompactJsonText(BuildFenceWallDocument(scene_, Write(dir, "a.json", kFencedLevel)));
  eng::Scene second("Second");
  const std::string twice = CompactJsonText(BuildFenceWallDocument(second, Write(dir, "b.json", once)));
  EXPECT_EQ(once, twice);
}

TEST_F(FenceWallTest, FenceToolRefusesABrokenLevel) {
  TempDir dir;
  std::string broken = kFencedLevel;
  // The 9 characters are the key with its quotes. The new key is no field of FenceWall, and the
  // load must fail on it instead of leaving the path open unnoticed.
  broken.replace(broken.find("\"IsClose\""), 9, "\"IsClosed\"");
  EXPECT_THROW(BuildFenceWallDocument(scene_, Write(dir, "bad.json", broken)), eng::SceneLoadError);
  EXPECT_THROW(BuildFenceWallDocument(scene_, dir.File("missing.json")), eng::SceneLoadError);
}

}  // namespace

namespace {

// The shipped levels carry only their path; the walls are built as a level is placed.
class ShippedLevelWalls : public GameFixture {};

TEST_F(ShippedLevelWalls, BuiltAroundTheTrackAtLoad) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    Boot(level);
    eng::Scene& scene = *eng::Scene::Active();
    FenceWall* fence = scene.FindObjectOfType<FenceWall>();
    ASSERT_NE(fence, nullptr);
    ASSERT_TRUE(fence->IsClose);
    const eng::Transform* holder = fence->GetTransform().Find("FenceWall");
    ASSERT_NE(holder, nullptr);
    // A closed path has as many walls as points; an open one would have one fewer.
    EXPECT_EQ(holder->ChildCount(), fence->PathParent->ChildCount());
    // Sideways and backwards from the start, a wall is met before the banks.
    for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, -1)}) {
      eng::RaycastHit hit;
      // The ray starts one unit above the origin and sees only the Wall layer, so terrain or banks
      // in the way cannot pass for a wall.
      ASSERT_TRUE(scene.GetSystem<eng::PhysicsWorld>().Raycast(Vec3(0, 1, 0), dir, 20.0f,
                                                                eng::layers::Mask({"Wall"}), hit))
          << dir.x << "," << dir.z;
      EXPECT_LT(hit.distance, 8.5f);
    }
    // Ends this level before the next Boot; the scene and fence references must not be used after
    // it. Googletest calls TearDown once more after the test body.
    TearDown();
  }
}

}  // namespace
