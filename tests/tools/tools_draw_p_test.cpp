// DrawP: the four generated shapes, checked against their vertex and index
// tables, and a shape number outside the four.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/register_game.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "tools/draw_p.h"

using eng::Vec3;

namespace {

// One object with a DrawP of the given shape, after its first frame.
struct Shape {
  // Loading and the first frame both happen here, so a planeState the loader refuses throws out of
  // the constructor and no Shape exists. The state may be a name such as "Circle" or a number,
  // since either converts to JSON.
  explicit Shape(const nlohmann::json& planeState) {
    RegisterAllComponents();
    const nlohmann::json doc = {
        {"objects",
         {{{"name", "Shape"}, {"components", {{{"type", "DrawP"}, {"planeState", planeState}, {"mat", {0.2, 0.4, 0.6, 1}}}}}}}}};
    eng::LoadSceneJson(scene, doc, "shape.json");
    scene.Frame(1.0f / 60.0f);
    object = scene.Find("Shape");
    mesh = object->GetComponent<eng::MeshFilter>();
  }
  // Owns the object and its components, so the two pointers below hold only as long as this Shape
  // lives.
  eng::Scene scene{"DrawPTest"};
  eng::GameObject* object = nullptr;
  // Stays null when DrawP added no MeshFilter, which is why the tests assert on it before reading
  // the mesh.
  eng::MeshFilter* mesh = nullptr;
};

// n must not exceed v.size(), or the iterator runs past the end; the tests check the index count
// before they call Head or Tail.
std::vector<int> Head(const std::vector<int>& v, std::size_t n) { return std::vector<int>(v.begin(), v.begin() + static_cast<long>(n)); }
std::vector<int> Tail(const std::vector<int>& v, std::size_t n) { return std::vector<int>(v.end() - static_cast<long>(n), v.end()); }

TEST(DrawP, SmallShapesMatchTheirTables) {
  struct Case {
    const char* state;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
  } cases[] = {
      {"Triangle", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2}},
      {"Square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    Shape s(c.state);
    ASSERT_NE(s.mesh, nullptr) << c.state;
    EXPECT_EQ(s.mesh->Vertices(), c.vertices) << c.state;
    EXPECT_EQ(s.mesh->Triangles(), c.triangles) << c.state;
    EXPECT_EQ(s.object->GetComponent<eng::MeshRenderer>()->material.color, eng::Color(0.2f, 0.4f, 0.6f, 1.0f));
  }
}

// Vertex 0 is the centre and 1 to 50 are the rim, which makes 51 vertices; one triangle per rim
// step gives 50 * 3 = 150 indices.
TEST(DrawP, CircleIsAFanOfFiftyAroundTheCentre) {
  Shape s("Circle");
  ASSERT_NE(s.mesh, nullptr);
  const auto& v = s.mesh->Vertices();
  ASSERT_EQ(v.size(), 51u);
  EXPECT_EQ(s.mesh->Triangles().size(), 150u);
  EXPECT_EQ(v[0], Vec3(0, 0, 0));
  EXPECT_EQ(v[1], Vec3(2, 0, 0));
  for (std::size_t i = 1; i < v.size(); ++i) {
    EXPECT_NEAR(glm::length(v[i]), 2.0f, 1e-5f);
    EXPECT_EQ(v[i].z, 0.0f);
  }
  // v[14] is rim step 13, because the centre takes index 0. Its angle is 13 * 2 * pi / 50, about
  // 1.634 radians: below pi, so atan2 does not wrap, and positive, so the rim runs from +x towards
  // +y.
  EXPECT_NEAR(std::atan2(v[14].y, v[14].x), 13 * 2 * 3.14159265 / 50, 1e-5);
  EXPECT_EQ(Head(s.mesh->Triangles(), 6), (std::vector<int>{0, 2, 1, 0, 3, 2}));
  // The last triangle goes back to rim vertex 1 instead of a 52nd vertex that would repeat it.
  EXPECT_EQ(Tail(s.mesh->Triangles(), 6), (std::vector<int>{0, 50, 49, 0, 1, 50}));
}

// Vertices come in pairs, one on each circle, so 50 steps give 100; each step is a quad of two
// triangles, 50 * 6 = 300 indices.
TEST(DrawP, RingIsTheBandBetweenTwoCircles) {
  Shape s("Ring");
  ASSERT_NE(s.mesh, nullptr);
  const auto& v = s.mesh->Vertices();
  ASSERT_EQ(v.size(), 100u);
  EXPECT_EQ(s.mesh->Triangles().size(), 300u);
  // The built-in call passes radius 2 and innerRadius 3: the even vertices lie on the larger circle.
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(glm::length(v[i]), i % 2 == 0 ? 3.0f : 2.0f, 1e-5f) << i;
  EXPECT_EQ(v[0], Vec3(3, 0, 0));
  EXPECT_EQ(v[1], Vec3(2, 0, 0));
  EXPECT_EQ(Head(s.mesh->Triangles(), 6), (std::vector<int>{0, 1, 3, 0, 3, 2}));
  // The last quad joins pair 98, 99 to pair 0, 1, which closes the band without repeated vertices.
  EXPECT_EQ(Tail(s.mesh->Triangles(), 6), (std::vector<int>{98, 99, 1, 98, 1, 0}));
}

// Scene data refuses a shape number outside the four; set from code, such a
// number builds nothing.
TEST(DrawP, AShapeNumberOutsideTheFourBuildsNothing) {
  RegisterAllComponents();
  for (int state : {-1, 4, 7}) {
    EXPECT_THROW(Shape{state}, eng::SceneLoadError) << state;
    eng::Scene scene{"DrawPTest"};
    eng::GameObject& object = scene.CreateGameObject("Shape");
    // The cast goes round the loader's check, and the number is set before the frame so that the
    // build meets it.
    object.AddComponent<DrawP>()->planeState = static_cast<DrawP::PlaneState>(state);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(object.GetComponent<eng::MeshFilter>(), nullptr) << state;
    EXPECT_EQ(object.GetComponent<eng::MeshRenderer>(), nullptr) << state;
  }
  Shape byNumber(2);
  ASSERT_NE(byNumber.mesh, nullptr);
  EXPECT_EQ(byNumber.mesh->Vertices().size(), 51u) << "2 is Circle";
}

}  // namespace
