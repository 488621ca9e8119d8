// Which boxes a caster can darken: a box called lit is drawn without the
// shadow lookup, so one wrongly called lit loses a shadow that should show;
// one wrongly called darkened only costs time.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/banded_mesh.h"
#include "platform/render/shadow_reach.h"

using namespace eng;

namespace {

// The light straight down, the box around the origin 14 units each way and
// 80 deep, as the game's renderer fits it.
Mat4 LightFromAbove() {
  const Mat4 view = glm::lookAtLH(Vec3(0.0f), Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  return glm::orthoLH_NO(-14.0f, 14.0f, -14.0f, 14.0f, -40.0f, 40.0f) * view;
}

// A ground tile of `size` units at (x, z), at height y.
struct Tile {
  float x, z, size, y;
};

bool Darkens(const ShadowReach& reach, const Tile& t) {
  return reach.MayDarken(Vec3(t.x, t.y, t.z), Vec3(t.x + t.size, t.y, t.z + t.size));
}

}  // namespace

TEST(ShadowReach, AGroundTileIsDarkenedOnlyWhereACasterStandsAboveIt) {
  ShadowReach reach;
  reach.Reset(LightFromAbove(), 1024, 0.05f);
  // A crate one unit across standing on the ground at (3, 0, 3), turned a quarter.
  const Mat4 crate = glm::rotate(glm::translate(Mat4(1.0f), Vec3(3.0f, 0.5f, 3.0f)), 0.8f, Vec3(0.0f, 1.0f, 0.0f));
  reach.AddCaster(Vec3(-0.5f), Vec3(0.5f), crate);

  struct Case {
    const char* what;
    Tile tile;
    bool darkened;
  } cases[] = {
      {"the tile under it", {2.0f, 2.0f, 2.0f, 0.0f}, true},
      {"a tile touching its corner", {3.6f, 3.6f, 2.0f, 0.0f}, true},
      {"a tile across the track", {-6.0f, 2.0f, 2.0f, 0.0f}, false},
      {"a tile ahead", {2.0f, 8.0f, 2.0f, 0.0f}, false},
      // Nearer the light than the crate's top: nothing can shade it.
      {"a ledge above it", {2.0f, 2.0f, 2.0f, 3.0f}, false},
      {"a tile off the shadow map", {20.0f, 2.0f, 2.0f, 0.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Darkens(reach, c.tile), c.darkened) << c.what;
}

TEST(ShadowReach, ReachCoversTheSoftEdgeAndTheNormalOffset) {
  // A thin pole just short of x = 0, where the grid's cells meet (the box is
  // centred there), and tiles starting just past it: only the lookup's taps
  // (two texels of 28/1024) or its move along the normal reach across.
  const float texel = 28.0f / 1024.0f;
  struct Case {
    const char* what;
    float normalOffset;
    float tileStart;
    bool darkened;
  } cases[] = {
      {"within the taps' footprint", 0.0f, 0.002f + 1.5f * texel, true},
      {"within the normal offset", 0.2f, 0.15f, true},
      {"a cell further on (cells are 28/64 wide)", 0.0f, 0.5f, false},
  };
  for (const Case& c : cases) {
    ShadowReach reach;
    reach.Reset(LightFromAbove(), 1024, c.normalOffset);
    reach.AddCaster(Vec3(-0.02f, 0.0f, -0.02f), Vec3(-0.002f, 2.0f, 0.02f), Mat4(1.0f));
    EXPECT_EQ(Darkens(reach, {c.tileStart, -1.0f, 2.0f, 0.0f}), c.darkened) << c.what;
  }
}

TEST(ShadowReach, NothingIsDarkenedWithoutCastersOrAfterAReset) {
  ShadowReach reach;
  reach.Reset(LightFromAbove(), 1024, 0.05f);
  EXPECT_FALSE(Darkens(reach, {-1.0f, -1.0f, 2.0f, 0.0f}));
  reach.AddCaster(Vec3(-0.5f), Vec3(0.5f), glm::translate(Mat4(1.0f), Vec3(0.0f, 0.5f, 0.0f)));
  EXPECT_TRUE(Darkens(reach, {-1.0f, -1.0f, 2.0f, 0.0f}));
  reach.Reset(LightFromAbove(), 1024, 0.05f);
  EXPECT_FALSE(Darkens(reach, {-1.0f, -1.0f, 2.0f, 0.0f}));
}

TEST(ShadowReach, ItDecidesForTheGroundAloneWhereItIsKnown) {
  // The zone's distance is a guess made for whole rows of ground; a tile
  // past it can still lie on the map under a caster (the map's corners
  // reach further than its sides), and then it must look up.
  ShadowReach reach;
  reach.Reset(LightFromAbove(), 1024, 0.05f);
  reach.AddCaster(Vec3(-0.5f), Vec3(0.5f), glm::translate(Mat4(1.0f), Vec3(12.0f, 0.5f, 12.0f)));
  const Tile under{11.0f, 11.0f, 2.0f, 0.0f}, clear{-13.0f, -13.0f, 2.0f, 0.0f};
  struct Case {
    const char* what;
    ShadowZone zone;
    Tile tile;
    bool touches;
  } cases[] = {
      {"by the casters, the tile under one past the distance", {Vec3(0.0f), 10.0f, &reach}, under, true},
      {"by the casters, a tile clear of them within the distance", {Vec3(0.0f), 100.0f, &reach}, clear, false},
      {"by the distance alone", {Vec3(0.0f), 10.0f, nullptr}, under, false},
  };
  for (const Case& c : cases) {
    const Tile& t = c.tile;
    EXPECT_EQ(c.zone.Touches(Vec3(t.x, t.y, t.z), Vec3(t.x + t.size, t.y, t.z + t.size)), c.touches) << c.what;
  }
}
