// Ray casts: nearest hit, layer masks, trigger volumes, reach, surface
// normals, and shapes following their transforms.

#include <gtest/gtest.h>

#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/terrain_collider.h"

using namespace eng;

namespace {

// Heights run row by row, and rows advance along z: the first two lie at z = 0, the last two at z
// = 10.
HeightGrid Slope(float rise) {  // 10 × 10 units, rising by `rise` along +z
  HeightGrid g;
  g.columns = 2;
  g.rows = 2;
  g.cellSize = 10.0f;
  g.heights = {0, 0, rise, rise};
  return g;
}

// The component belongs to an object in the scene, so the reference holds only while that object
// lives.
TerrainCollider& Terrain(Scene& scene, const HeightGrid& grid) {
  auto& go = scene.CreateGameObject("Ground");
  go.SetLayer(layers::FromName("Terrain"));
  auto* t = go.AddComponent<TerrainCollider>();
  t->SetGrid(grid);
  return *t;
}

// The size is the full extent and the position the middle, so a box 10 high at y = 5 has its top
// at y = 10.
BoxCollider& Box(Scene& scene, const char* name, const char* layer, const Vec3& at, const Vec3& size) {
  auto& go = scene.CreateGameObject(name);
  go.SetLayer(layers::FromName(layer));
  go.GetTransform().SetPosition(at);
  auto* b = go.AddComponent<BoxCollider>();
  b->size = size;
  return *b;
}

TEST(Raycast, NearestHitWithinTheMaskAndReach) {
  Scene scene;
  TerrainCollider& ground = Terrain(scene, Slope(0));
  BoxCollider& wall = Box(scene, "Wall", "Wall", {5, 5, 5}, {2, 10, 2});  // top at y = 10
  BoxCollider& coin = Box(scene, "Coin", "Default", {5, 13, 5}, {1, 2, 1});  // a trigger, y 12 to 14
  coin.isTrigger = true;
  PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();

  struct Case {
    const char* name;
    LayerMask mask;
    float reach;
    const Collider* expected;
    float distance;
  };
  // The ray starts at y = 20, so the distances are 20 - 14 = 6 to the coin, 20 - 10 = 10 to the
  // wall and 20 to the ground. A reach of 19.5 ends just above the ground.
  const Case cases[] = {
      {"terrain only looks past the wall", layers::Mask({"Terrain"}), 50, &ground, 20},
      {"wall only", layers::Mask({"Wall"}), 50, &wall, 10},
      {"terrain and wall: the nearer", layers::Mask({"Terrain", "Wall"}), 50, &wall, 10},
      {"every layer: the trigger first", kAllLayers, 50, &coin, 6},
      {"too short for the terrain", layers::Mask({"Terrain"}), 19.5f, nullptr, 0},
      {"a layer with nothing on it", layers::Mask({"Water"}), 50, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // The direction is three units long on purpose: reach and distance are in world units, not in
    // multiples of the direction, which would put the ground at 6.67.
    const bool found = world.Raycast(Vec3(5, 20, 5), Vec3(0, -3, 0), c.reach, c.mask, hit);
    ASSERT_EQ(found, c.expected != nullptr);
    // After a miss there is no hit to compare.
    if (!found) continue;
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    EXPECT_NEAR(hit.point.y, 20 - c.distance, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  }

  wall.SetEnabled(false);
  RaycastHit hit;
  // The mask still includes the wall's layer, so it is the disabled state alone that lets the ray
  // through to the ground.
  ASSERT_TRUE(world.Raycast(Ray({5, 20, 5}, {0, -1, 0}), 50, layers::Mask({"Terrain", "Wall"}), hit));
  EXPECT_EQ(hit.collider, &ground) << "a switched-off collider was hit";
}

TEST(Raycast, NormalOfASlopeFollowsTheTerrainsTransform) {
  Scene scene;
  TerrainCollider& ground = Terrain(scene, Slope(10));  // 45 degrees up along +z
  PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
  const LayerMask terrain = layers::Mask({"Terrain"});

  RaycastHit hit;
  // The slope is 5 high at z = 5, so a ray from y = 50 travels 45. The normal leans back against
  // the rise, towards -z.
  ASSERT_TRUE(world.Raycast(Vec3(5, 50, 5), Vec3(0, -1, 0), 50, terrain, hit));
  EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 45.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(Vec3(0, 1, -1))), 0.0f, 1e-4f);

  // Turned a quarter to the right about its origin, the slope rises along +x.
  ground.GetTransform().SetEulerAngles({0, 90, 0});
  // The turn takes local +z to world +x and local +x to world -z, so the terrain now covers z from
  // -10 to 0 and the ray has to move to z = -5. No frame runs between the change and the cast, so
  // the query itself must pick up the new transform.
  ASSERT_TRUE(world.Raycast(Vec3(5, 50, -5), Vec3(0, -1, 0), 50, terrain, hit));
  EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(Vec3(-1, 1, 0))), 0.0f, 1e-4f);

  // Moved and scaled.
  ground.GetTransform().SetEulerAngles({0, 0, 0});
  ground.GetTransform().SetPosition({0, 2, 0});
  ground.GetTransform().SetLocalScale({1, 0.5f, 1});
  ASSERT_TRUE(world.Raycast(Vec3(5, 50, 5), Vec3(0, -1, 0), 50, terrain, hit));
  // The scale halves the height of 5 before the offset of 2 is added.
  EXPECT_NEAR(hit.point.y, 2.0f + 2.5f, 1e-3f);
}

TEST(Raycast, ABoxFollowsItsTransformAndSize) {
  Scene scene;
  BoxCollider& box = Box(scene, "Box", "Default", {0, 0, 0}, {1, 1, 1});
  PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 50, kAllLayers, hit));
  // The near face of a unit box at the origin is at z = -0.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  box.size = Vec3(1, 1, 4);
  box.center = Vec3(0, 0, 1);
  box.GetTransform().SetPosition({0, 0, 2});
  ASSERT_TRUE(world.Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 50, kAllLayers, hit));
  // The centre lies at z = 2 + 1 = 3 and half the depth is 2, so the near face is at z = 1, 11
  // away from the start.
  EXPECT_NEAR(hit.distance, 10.0f + 2 + 1 - 2, 1e-3f);

  // A direction of zero length cannot be normalized, and the cast reports a miss.
  EXPECT_FALSE(world.Raycast(Vec3(0, 0, -10), Vec3(0, 0, 0), 50, kAllLayers, hit)) << "no direction";

  // Scaled to nothing, it is hidden from queries; scaled back, it returns.
  box.GetTransform().SetLocalScale(Vec3(0));
  EXPECT_FALSE(world.Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 50, kAllLayers, hit));
  box.GetTransform().SetLocalScale(Vec3(1, 1, 0.5f));
  ASSERT_TRUE(world.Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 50, kAllLayers, hit));
  // The scale applies to the centre offset as well as the size: the middle is at 2 + 0.5, half the
  // depth is 1, and the near face at z = 1.5 is 11.5 away.
  EXPECT_NEAR(hit.distance, 10.0f + 2 + 0.5f - 1, 1e-3f);
}

}  // namespace

namespace {

// Colliders scaled to nothing share one empty shape: bringing one back, or
// destroying one, leaves the others hidden (and the shape in place).
TEST(Raycast, CollidersScaledToNothingComeBackOneByOne) {
  Scene scene;
  PhysicsWorld& world = scene.GetSystem<PhysicsWorld>();
  BoxCollider& a = Box(scene, "A", "Default", {0, 0, 0}, {1, 1, 1});
  BoxCollider& b = Box(scene, "B", "Default", {5, 0, 0}, {1, 1, 1});
  BoxCollider& c = Box(scene, "C", "Default", {10, 0, 0}, {1, 1, 1});
  for (BoxCollider* box : {&a, &b, &c}) box->GetTransform().SetLocalScale(Vec3(0));
  // Casts along the column of one box. The boxes stand 5 apart, so a ray through one cannot touch
  // another, even at the scale of 2 used at the end.
  const auto hits = [&](float x) {
    RaycastHit hit;
    return world.Raycast(Vec3(x, 0, -10), Vec3(0, 0, 1), 50, kAllLayers, hit);
  };
  // The chain stops at the first hit, so it passes only after all three rays have missed.
  EXPECT_FALSE(hits(0) || hits(5) || hits(10));
  b.GetTransform().SetLocalScale(Vec3(1));
  EXPECT_TRUE(hits(5));
  EXPECT_FALSE(hits(0) || hits(10));
  // Destroyed while still scaled to nothing, with c in the same state: c must stay hidden now and
  // still come back below.
  scene.DestroyImmediate(a.GetGameObject());
  EXPECT_FALSE(hits(10));
  c.GetTransform().SetLocalScale(Vec3(2));
  EXPECT_TRUE(hits(10));
}

}  // namespace
