// FenceWall in the shipped levels: they carry only the marker path, and the
// walls are built around the track as each level is placed.

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "tools/fence_wall.h"

using eng::Vec3;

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
    EXPECT_EQ(holder->ChildCount(), fence->PathParent->ChildCount());
    // Sideways and backwards from the start, a wall is met before the banks.
    for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, -1)}) {
      eng::RaycastHit hit;
      ASSERT_TRUE(scene.GetSystem<eng::PhysicsWorld>().Raycast(Vec3(0, 1, 0), dir, 20.0f,
                                                                eng::layers::Mask({"Wall"}), hit))
          << dir.x << "," << dir.z;
      EXPECT_LT(hit.distance, 8.5f);
    }
    TearDown();
  }
}

}  // namespace
