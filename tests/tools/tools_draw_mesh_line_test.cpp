// DrawMeshLine driven by mouse input over a ground on layer 8, seen from a
// camera straight above; and the tools scene driven by a scripted input file.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "app/register_game.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"
#include "platform/loop/input_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "tools/draw_mesh_line.h"

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kLineWidth = 0.5f;

class DrawMeshLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterAllComponents();
    eng::GameObject& cam = scene_.CreateGameObject("Camera");
    cam.SetTag(eng::Camera::kMainTag);
    cam.GetTransform().SetPosition(Vec3(0, 20, 0));
    cam.GetTransform().SetEulerAngles(Vec3(90, 0, 0));  // straight down: screen up is +z
    camera_ = cam.AddComponent<eng::Camera>();
    Box("Ground", 8, Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Box("Wall", 9, Vec3(0, 0, -7), Vec3(4, 2, 2));
    line_ = scene_.CreateGameObject("Drawer").AddComponent<DrawMeshLine>();
    Step();  // Start: the holder and the empty list
  }

  void Box(const char* name, int layer, const Vec3& at, const Vec3& size) {
    eng::GameObject& go = scene_.CreateGameObject(name);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(at);
    go.AddComponent<eng::BoxCollider>()->size = size;
  }
  Vec2 Screen(const Vec3& world) const { return Vec2(camera_->WorldToScreenPoint(world)); }
  // One frame with the given input fed before it, as the window feeds it.
  void Step(const std::function<void(eng::Input&)>& feed = {}) {
    scene_.GetInput().BeginFrame();
    if (feed) feed(scene_.GetInput());
    scene_.Frame(1.0f / 60.0f);
  }
  void Press(const Vec3& at) {
    Step([&](eng::Input& in) { in.MouseDown(0, Screen(at)); });
  }
  void HoldAt(const Vec3& at) {
    Step([&](eng::Input& in) { in.MouseMove(Screen(at)); });
  }
  void HoldAtScreen(const Vec2& at) {
    Step([&](eng::Input& in) { in.MouseMove(at); });
  }
  void Release() {
    Step([&](eng::Input& in) { in.MouseUp(0, in.MousePosition()); });
  }
  // Pressing the right button or Escape while nothing else happens.
  void RightClick() {
    Step([](eng::Input& in) { in.MouseDown(1, in.MousePosition()); });
    Step([](eng::Input& in) { in.MouseUp(1, in.MousePosition()); });
  }
  void Escape() {
    Step([](eng::Input& in) { in.KeyDown(eng::Key::Escape); });
    Step([](eng::Input& in) { in.KeyUp(eng::Key::Escape); });
  }
  // Draws a line through the points, one frame each, and lets go.
  void DrawThrough(std::initializer_list<Vec3> points) {
    bool first = true;
    for (const Vec3& p : points) {
      if (first) Press(p);
      else HoldAt(p);
      first = false;
    }
    Release();
  }
  int Pieces() const { return line_->Lines()->GetTransform().ChildCount(); }
  int Named(const std::string& name) const {
    int n = 0;
    for (eng::Transform* t : line_->Lines()->GetTransform().Children()) n += t->GetGameObject().Name() == name;
    return n;
  }
  eng::GameObject& Piece(int i) const { return line_->Lines()->GetTransform().GetChild(i)->GetGameObject(); }
  static void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 2e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
  }

  eng::Scene scene_{"DrawMeshLineTest"};
  eng::Camera* camera_ = nullptr;
  DrawMeshLine* line_ = nullptr;
};

TEST_F(DrawMeshLineTest, StartMakesAnEmptyHolderNamedLines) {
  ASSERT_NE(line_->Lines(), nullptr);
  EXPECT_EQ(line_->Lines()->Name(), "Lines");
  EXPECT_EQ(line_->Lines()->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(line_->Points().empty());
}

TEST_F(DrawMeshLineTest, FirstPointGetsAJointSphere) {
  Press(Vec3(2, 0, 3));
  ASSERT_EQ(line_->Points().size(), 1u);
  ExpectNear(line_->Points()[0], Vec3(2, 0, 3), "point");
  ASSERT_EQ(Pieces(), 1);
  eng::GameObject& sphere = Piece(0);
  ExpectNear(sphere.GetTransform().Position(), Vec3(2, kLineWidth, 3), "sphere");
  EXPECT_NEAR(sphere.GetTransform().LocalScale().x, kLineWidth * 2.828427f, 1e-6f);
  EXPECT_EQ(sphere.Layer(), 0);
  EXPECT_NE(sphere.GetComponent<eng::SphereCollider>(), nullptr);
  EXPECT_NE(sphere.GetComponent<eng::MeshRenderer>(), nullptr);
}

TEST_F(DrawMeshLineTest, SegmentIsFourQuadsOfATubeAndAJoint) {
  // Along +x: the left edge is toward +z, the right toward -z.
  DrawThrough({Vec3(-4, 0, 2), Vec3(4, 0, 2)});
  ASSERT_EQ(line_->Points().size(), 2u);
  ASSERT_EQ(Pieces(), 6);  // the first joint, then four quads and the joint at B
  const float up = 2 * kLineWidth;
  struct Face {
    const char* name;
    Vec3 v[4];
  } faces[] = {
      {"1_1", {{-4, 0, 2 + kLineWidth}, {-4, 0, 2 - kLineWidth}, {4, 0, 2 - kLineWidth}, {4, 0, 2 + kLineWidth}}},
      {"1_2", {{-4, up, 2 + kLineWidth}, {-4, up, 2 - kLineWidth}, {4, up, 2 - kLineWidth}, {4, up, 2 + kLineWidth}}},
      {"1_3", {{-4, up, 2 - kLineWidth}, {-4, 0, 2 - kLineWidth}, {4, 0, 2 - kLineWidth}, {4, up, 2 - kLineWidth}}},
      {"1_4", {{-4, 0, 2 + kLineWidth}, {-4, up, 2 + kLineWidth}, {4, up, 2 + kLineWidth}, {4, 0, 2 + kLineWidth}}},
  };
  for (int i = 0; i < 4; ++i) {
    eng::GameObject& quad = Piece(1 + i);
    EXPECT_EQ(quad.Name(), faces[i].name);
    const auto* mesh = quad.GetComponent<eng::MeshFilter>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Vertices().size(), 4u);
    for (int k = 0; k < 4; ++k) ExpectNear(mesh->Vertices()[static_cast<std::size_t>(k)], faces[i].v[k], faces[i].name);
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{2, 1, 0, 0, 3, 2}));
    EXPECT_EQ(quad.GetComponent<eng::MeshRenderer>()->material.color, line_->mat);
  }
  ExpectNear(Piece(5).GetTransform().Position(), Vec3(4, kLineWidth, 2), "joint at B");
}

TEST_F(DrawMeshLineTest, HeldOverNothingEveryFrameAddsAnotherCopy) {
  // The pointer leaves the ground for the sky: no hit, no point, but the
  // pieces for the current list are made again every frame.
  const Vec2 sky(540, 1919);
  Press(Vec3(1, 0, 1));
  HoldAtScreen(sky);
  HoldAtScreen(sky);
  EXPECT_EQ(line_->Points().size(), 1u);
  EXPECT_EQ(Pieces(), 3) << "one joint sphere a frame";
  ExpectNear(Piece(2).GetTransform().Position(), Vec3(0, kLineWidth, 0), "with no hit the joint goes to the origin");
  Release();

  Escape();
  DrawThrough({Vec3(-2, 0, 1), Vec3(3, 0, 1)});
  const int before = Pieces();
  Press(Vec3(3, 0, 1));  // lands on B's joint sphere: the frame is skipped
  HoldAtScreen(sky);
  HoldAtScreen(sky);
  EXPECT_EQ(line_->Points().size(), 2u);
  EXPECT_EQ(Pieces(), before + 2 * 5) << "a full copy of the last segment a frame";
  EXPECT_EQ(Named("1_1"), 3);
}

TEST_F(DrawMeshLineTest, HoldingStillOverThePointMeetsItsOwnJointAndSkips) {
  // The joint sphere just made covers the point (default layer): the next
  // frame's ray stops on it and the whole frame is skipped.
  Press(Vec3(2, 0, 2));
  HoldAt(Vec3(2, 0, 2));
  HoldAt(Vec3(2, 0, 2));
  EXPECT_EQ(line_->Points().size(), 1u);
  EXPECT_EQ(Pieces(), 1);
}

TEST_F(DrawMeshLineTest, AHitOnAnotherLayerSkipsTheWholeFrame) {
  DrawThrough({Vec3(-5, 0, 4), Vec3(0, 0, 4), Vec3(5, 0, 4)});
  const int before = Pieces();
  // Held over the wall (layer 9) while right-clicking and pressing Escape.
  Step([&](eng::Input& in) {
    in.MouseDown(0, Screen(Vec3(0, 1, -7)));
    in.MouseDown(1, Screen(Vec3(0, 1, -7)));
    in.KeyDown(eng::Key::Escape);
  });
  EXPECT_EQ(line_->Points().size(), 3u) << "neither closed nor cleared";
  EXPECT_EQ(Pieces(), before);
}

TEST_F(DrawMeshLineTest, RightClickClosesFromThreePoints) {
  DrawThrough({Vec3(-5, 0, 4), Vec3(5, 0, 4)});
  const int two = Pieces();
  RightClick();
  EXPECT_EQ(line_->Points().size(), 2u) << "two points: nothing happens";
  EXPECT_EQ(Pieces(), two);

  HoldAt(Vec3(5, 0, 4));  // the pointer is released: no effect
  DrawThrough({Vec3(5, 0, -2)});
  ASSERT_EQ(line_->Points().size(), 3u);
  const int three = Pieces();
  RightClick();
  EXPECT_TRUE(line_->Points().empty()) << "a new line starts";
  EXPECT_EQ(Pieces(), three + 5) << "the closing segment stays with the rest";
  // Named after the three points the list still held, like the segment before it.
  EXPECT_EQ(Named("2_1"), 2);
}

TEST_F(DrawMeshLineTest, EscapeErasesEverythingAndStartsAgain) {
  DrawThrough({Vec3(-5, 0, 4), Vec3(5, 0, 4), Vec3(5, 0, -2)});
  Escape();
  EXPECT_TRUE(line_->Points().empty());
  EXPECT_EQ(Pieces(), 0);
  DrawThrough({Vec3(1, 0, 1)});
  EXPECT_EQ(line_->Points().size(), 1u) << "drawing goes on after Escape";
}

TEST_F(DrawMeshLineTest, TheLastPointOutlivesEscape) {
  // `last` is not reset: starting again exactly where the old line ended adds nothing.
  DrawThrough({Vec3(-5, 0, 4), Vec3(5, 0, 4)});
  Escape();
  Press(Vec3(5, 0, 4));
  EXPECT_TRUE(line_->Points().empty());
  HoldAt(Vec3(0, 0, 4));
  EXPECT_EQ(line_->Points().size(), 1u);
}

TEST_F(DrawMeshLineTest, PointsAtOneHorizontalPlaceMakeAFlatTube) {
  // The second hit lies straight above the first: no sideways direction.
  Box("Step", 8, Vec3(3, 0.5f, 3), Vec3(1, 1, 1));
  Press(Vec3(3, 0, 2));   // beside the step, on the ground
  HoldAt(Vec3(3, 1, 3));  // on top of the step
  ASSERT_EQ(line_->Points().size(), 2u);
  for (const Vec3& v : Piece(1).GetComponent<eng::MeshFilter>()->Vertices()) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
}

// The tools scene as `tracklayer sim --scene tools --input FILE` runs it.
TEST(ToolsScene, ScriptedMouseDrawsAndClosesALine) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  options.scene = app::SceneOptionPath("tools");
  app::GameHost host(options);
  eng::Scene& scene = host.GetScene();
  eng::HeadlessLoop loop(scene, 1.0f / 60.0f);
  const eng::Camera* camera = eng::Camera::Main(scene);
  ASSERT_NE(camera, nullptr);
  auto px = [&](const Vec3& w) { return Vec2(camera->WorldToScreenPoint(w)); };
  const Vec2 a = px(Vec3(-4, 0, -6)), b = px(Vec3(4, 0, -6)), c = px(Vec3(4, 0, 2));
  nlohmann::json events = nlohmann::json::array();
  events.push_back({{"frame", 2}, {"type", "press"}, {"x", a.x}, {"y", a.y}});
  events.push_back({{"frame", 3}, {"type", "move"}, {"x", b.x}, {"y", b.y}});
  events.push_back({{"frame", 4}, {"type", "move"}, {"x", c.x}, {"y", c.y}});
  events.push_back({{"frame", 5}, {"type", "release"}});
  events.push_back({{"frame", 6}, {"type", "press"}, {"button", 1}, {"x", c.x}, {"y", c.y}});
  events.push_back({{"frame", 7}, {"type", "release"}, {"button", 1}});
  eng::InputScript script = eng::InputScript::Parse({{"events", events}});
  loop.SetScript(&script);
  loop.Run(8, [] { return false; });
  const eng::GameObject* lines = scene.Find("Lines");
  ASSERT_NE(lines, nullptr);
  // First joint, two segments of five pieces, the closing one.
  EXPECT_EQ(lines->GetTransform().ChildCount(), 1 + 5 + 5 + 5);
  EXPECT_TRUE(scene.FindObjectOfType<DrawMeshLine>()->Points().empty());
}

}  // namespace
