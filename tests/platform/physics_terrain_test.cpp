// Colliders written in scene data: terrain grids and meshes, their checks,
// and copies of templates.

#include <gtest/gtest.h>

#include <string>
#include <nlohmann/json.hpp>

#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/terrain_collider.h"

using namespace eng;
using nlohmann::json;

namespace {

// Builds a two-object level around the given terrain fields. Ground is lifted to y = 1, which is
// why the expected heights below read as 1 plus the terrain's own height. The wall sits on its own
// layer, so rays masked to Terrain pass through it.
json Level(const json& terrain) {
  json component = terrain;
  component["type"] = "TerrainCollider";
  return json{{"objects",
               {{{"name", "Ground"},
                 {"layer", "Terrain"},
                 {"position", {0, 1, 0}},
                 {"components", json::array({component})}},
                {{"name", "Wall"},
                 {"layer", "Wall"},
                 {"components", {{{"type", "BoxCollider"}, {"size", {4, 10, 1}}, {"center", {0, 5, 0}}}}}}}}};
}

// Casts from y = 100 straight down for 200 units, so it finds ground between y = 100 and y = -100.
// A miss returns -1000, which no hit can give, so tests can check for a hole with the same
// EXPECT_NEAR.
float HeightBelow(Scene& scene, float x, float z) {
  RaycastHit hit;
  if (!scene.GetSystem<PhysicsWorld>().Raycast(Vec3(x, 100, z), Vec3(0, -1, 0), 200, layers::Mask({"Terrain"}), hit))
    return -1000.0f;
  return hit.point.y;
}

class SceneData : public ::testing::Test {
protected:
  // The loader finds components by their type name, so the types must be registered before a test
  // loads a level.
  void SetUp() override { RegisterPhysicsComponents(); }
  Scene scene_;
};

TEST_F(SceneData, AHeightGridWrittenRowByRow) {
  // Three rows along z, two columns along x, 5 units apart: a hill along z.
  LoadSceneJson(scene_, Level({{"grid", {{"cellSize", 5}, {"heights", {{0, 0}, {4, 4}, {0, 0}}}}}}), "level.json");
  const auto* terrain = scene_.Find("Ground")->GetComponent<TerrainCollider>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->Grid().columns, 2);
  EXPECT_EQ(terrain->Grid().rows, 3);
  EXPECT_FLOAT_EQ(terrain->Grid().Height(1, 1), 4.0f);
  // Halfway between row 0 (height 0) and row 1 (height 4) the slope gives 2, plus 1 for the
  // object's position.
  EXPECT_NEAR(HeightBelow(scene_, 2.5f, 2.5f), 1 + 2.0f, 1e-3f);
  EXPECT_NEAR(HeightBelow(scene_, 2.5f, 5.0f), 1 + 4.0f, 1e-3f);
  // Three rows 5 apart end at z = 10, so z = 11 has no ground under it.
  EXPECT_NEAR(HeightBelow(scene_, 2.5f, 11.0f), -1000.0f, 1e-3f) << "past the grid";

  const auto* wall = scene_.Find("Wall")->GetComponent<BoxCollider>();
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->size, Vec3(4, 10, 1));

  // The renderer's triangles: two per cell, facing up.
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  terrain->Triangles(vertices, indices);
  // Cells share their corner points: 2 x 3 points, but only 1 x 2 cells, each with two triangles
  // of three indices.
  EXPECT_EQ(vertices.size(), 6u);
  ASSERT_EQ(indices.size(), 2u * 2u * 3u);
  for (size_t i = 0; i < indices.size(); i += 3) {
    const Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // The order of the corners decides the facing. A positive y here means counter-clockwise seen
    // from above.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
}

TEST_F(SceneData, AFlatGridAndATriangleMesh) {
  // A flat list carries no row lengths, so columns and rows must come with it. Row 0 is {0, 0} and
  // row 1 is {10, 10}, so z = 5 lies at height 5.
  LoadSceneJson(scene_, Level({{"grid", {{"columns", 2}, {"rows", 2}, {"cellSize", 10}, {"heights", {0, 0, 10, 10}}}}}),
                "flat.json");
  EXPECT_NEAR(HeightBelow(scene_, 5, 5), 1 + 5.0f, 1e-3f);

  Scene other;
  // Indices 0, 2, 1 go round the triangle so that it faces up, towards the ray.
  LoadSceneJson(other, Level({{"mesh", {{"vertices", {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}}, {"indices", {0, 2, 1}}}}}),
                "mesh.json");
  EXPECT_NEAR(HeightBelow(other, 2, 2), 1.0f, 1e-3f);
  // Inside the bounding square but past the slanted edge: 8 + 8 is more than 10, while 2 + 2 above
  // is less.
  EXPECT_NEAR(HeightBelow(other, 8, 8), -1000.0f, 1e-3f);
}

TEST_F(SceneData, BrokenTerrainDataIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* name;
    json terrain;
    // A fragment the error text must contain, not the whole text.
    const char* message;
  };
  const Case cases[] = {
      {"too few flat heights", {{"grid", {{"columns", 3}, {"rows", 2}, {"heights", {0, 0, 0, 0}}}}}, "heights has 4 values"},
      {"flat heights without a size", {{"grid", {{"heights", {0, 0, 0, 0}}}}}, "needs columns and rows"},
      {"ragged rows", {{"grid", {{"heights", {{0, 0}, {0}}}}}}, "grid.heights[1]\": expected a row of 2 numbers"},
      {"one row", {{"grid", {{"heights", {{0, 0, 0}}}}}}, "at least 2 columns and 2 rows"},
      {"no cell size", {{"grid", {{"cellSize", 0}, {"heights", {{0, 0}, {0, 0}}}}}}, "cellSize must be greater than 0"},
      {"unknown grid field", {{"grid", {{"size", 3}, {"heights", {{0, 0}, {0, 0}}}}}}, "grid.size"},
      {"index outside the mesh", {{"mesh", {{"vertices", {{0, 0, 0}, {1, 0, 0}}}, {"indices", {0, 1, 2}}}}}, "indices[2] = 2"},
      {"half a triangle", {{"mesh", {{"vertices", {{0, 0, 0}}}, {"indices", {0, 0}}}}}, "not a multiple of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so nothing from one load can reach the next.
    Scene scene;
    try {
      LoadSceneJson(scene, Level(c.terrain), "bad.json");
      // ADD_FAILURE does not return, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const SceneLoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find("Ground"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST_F(SceneData, ACopiedTemplateCollidesWhereItIsPlaced) {
  auto& tmpl = scene_.CreateGameObject("Hill", &scene_.TemplateRoot());
  tmpl.SetLayer(layers::FromName("Terrain"));
  HeightGrid g;
  g.columns = g.rows = 2;
  g.cellSize = 4;
  g.heights = {1, 1, 1, 1};
  tmpl.AddComponent<TerrainCollider>()->SetGrid(g);
  // Asked before Instantiate, so only the template itself could be hit.
  EXPECT_NEAR(HeightBelow(scene_, 2, 2), -1000.0f, 1e-3f) << "an inactive template collides";
  scene_.Instantiate(tmpl, Vec3(10, 0, 0), math::kIdentity);
  // The grid is 4 units wide, so the copy at x = 10 covers 10 to 14. The hit also shows that the
  // copy kept the Terrain layer, since the ray looks at no other.
  EXPECT_NEAR(HeightBelow(scene_, 12, 2), 1.0f, 1e-3f);
}

}  // namespace
