#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/terrain_data.h"
#include "art/props.h"
#include "art/register_art.h"
#include "platform/render/terrain_mesh.h"
#include "art/palette.h"

using namespace eng;
using namespace art;

namespace {

// Checks every builder relies on: valid indices, unit normals, and faces
// whose winding agrees with their normals (so nothing renders inside-out).
void ExpectWellFormed(const MeshData& m, const std::string& name, bool flat) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(m.Empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vertex& a = m.vertices[m.indices[t]];
    const Vertex& b = m.vertices[m.indices[t + 1]];
    const Vertex& c = m.vertices[m.indices[t + 2]];
    const Vec3 geometric = FaceNormal(a.position, b.position, c.position);
    if (glm::length(geometric) == 0.0f) continue;
    for (const Vertex* v : {&a, &b, &c}) {
      if (flat)
        ASSERT_GT(glm::dot(geometric, v->normal), 0.999f) << "triangle " << t / 3 << " is not flat or is inside-out";
      else
        ASSERT_GT(glm::dot(geometric, v->normal), 0.0f) << "triangle " << t / 3 << " faces against its normals";
    }
  }
}

// For convex solids around the origin every face must point away from it.
void ExpectOutward(const MeshData& m, const Vec3& center) {
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
               c = m.vertices[m.indices[t + 2]].position;
    ASSERT_GT(glm::dot(FaceNormal(a, b, c), (a + b + c) / 3.0f - center), 0.0f) << "triangle " << t / 3;
  }
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(RenderMesh, EveryBuilderMakesWellFormedFlatMeshes) {
  HeightGrid grid{4, 3, 1.5f, {0, 1, 2, 0, 0.5f, 3, 1, 0, 0, 0, 2, 0}};
  const std::vector<std::pair<std::string, std::function<MeshData()>>> builders = {
      {"box", [] { return BuildBox(Vec3(1, 2, 3), palette::kWood); }},
      {"icosphere", [] { return BuildIcosphere(0.5f, 1, palette::kGold); }},
      {"cylinder", [] { return BuildCylinder(0.5f, 1.0f, 8, palette::kSteel); }},
      {"roof", [] { return BuildPrismRoof(Vec3(2, 1, 3), palette::kRoof); }},
      {"terrain", [&] { return BuildTerrain(grid); }},
      {"water", [] { return BuildWaterPlane(10, 6, 5, 3); }},
      {"rail", [] { return BuildRailPiece(); }},
      {"locomotive", [] { return BuildLocomotive(); }},
      {"carriage", [] { return BuildCarriage(); }},
      {"runner", [] { return BuildRunner(0.3f); }},
      {"coin", [] { return BuildCoin(); }},
      {"gem", [] { return BuildGem(palette::kGemCyan); }},
      {"crate", [] { return BuildCrate(); }},
      {"station", [] { return BuildStation(); }},
      {"sell point", [] { return BuildSellPoint(); }},
      {"tree", [] { return BuildTree(); }},
  };
  for (const auto& [name, build] : builders) ExpectWellFormed(build(), name, true);
}

TEST(RenderMesh, ConvexPrimitivesFaceOutward) {
  ExpectOutward(BuildBox(Vec3(1, 2, 3), palette::kWood), Vec3(0.0f));
  ExpectOutward(BuildIcosphere(1.0f, 2, palette::kGold), Vec3(0.0f));
  ExpectOutward(BuildCylinder(0.5f, 2.0f, 7, palette::kSteel), Vec3(0.0f));
  ExpectOutward(BuildCylinder(0.5f, 2.0f, 7, palette::kSteel, false), Vec3(0.0f));
  ExpectOutward(BuildGem(palette::kGemPink), BuildGem(palette::kGemPink).ComputeBounds().Center());
  // A mirroring placement must not turn the faces inside-out.
  MeshData mirrored;
  mirrored.Append(BuildBox(Vec3(1.0f), palette::kWood), glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
  ExpectOutward(mirrored, Vec3(0.0f));
}

TEST(RenderMesh, PrimitiveCountsAndSizes) {
  const MeshData box = BuildBox(Vec3(1, 2, 3), palette::kWood);
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.TriangleCount(), 12u);
  ExpectNear(box.ComputeBounds().Size(), Vec3(1, 2, 3));

  for (int sub = 0; sub <= 2; ++sub) {
    const MeshData s = BuildIcosphere(2.0f, sub, palette::kGold, false);
    EXPECT_EQ(s.TriangleCount(), 20u << (2 * sub));
    for (const Vertex& v : s.vertices) {
      EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4f);
      ExpectNear(v.normal, v.position / 2.0f);  // smooth: the normal is the radial direction
    }
  }

  const MeshData smooth = BuildCylinder(1.0f, 2.0f, 8, palette::kSteel, false);
  const MeshData flat = BuildCylinder(1.0f, 2.0f, 8, palette::kSteel, true);
  EXPECT_EQ(smooth.TriangleCount(), flat.TriangleCount());
  EXPECT_LT(smooth.vertices.size(), flat.vertices.size());  // sides share vertices
  ExpectNear(flat.ComputeBounds().Size(), Vec3(2, 2, 2), 1e-3f);
}

TEST(RenderMesh, MakeFlatGivesEveryTriangleItsOwnFaceNormal) {
  MeshData m = BuildIcosphere(1.0f, 1, palette::kGold, false);
  const size_t triangles = m.TriangleCount();
  m.MakeFlat();
  EXPECT_EQ(m.TriangleCount(), triangles);
  EXPECT_EQ(m.vertices.size(), m.indices.size());
  ExpectWellFormed(m, "flattened sphere", true);
  m.RecomputeSmoothNormals();  // unshared vertices: smoothing has nothing to average
  ExpectWellFormed(m, "resmoothed sphere", true);
}

TEST(RenderMesh, TerrainMatchesTheColliderData) {
  RegisterArt();  // the game's ground colours
  HeightGrid grid;
  grid.columns = 5;
  grid.rows = 4;
  grid.cellSize = 2.0f;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) grid.heights.push_back(static_cast<float>(c % 2) * 0.5f + (r == 2 ? 3.0f : 0.0f));
  const MeshData m = BuildTerrain(grid);
  // Triangle for triangle what the collider walks on.
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  grid.AppendTriangles(vertices, indices);
  ASSERT_EQ(m.TriangleCount(), indices.size() / 3);
  EXPECT_EQ(m.TriangleCount(), 4u * 3u * 2u);
  for (size_t t = 0; t < m.TriangleCount(); ++t)
    for (int k = 0; k < 3; ++k) ExpectNear(m.vertices[m.indices[t * 3 + static_cast<size_t>(k)]].position, vertices[indices[t * 3 + static_cast<size_t>(k)]]);
  const Bounds b = m.ComputeBounds();
  ExpectNear(b.min, Vec3(0, 0, 0));
  ExpectNear(b.max, Vec3(8, 3.5f, 6));
  for (const Vertex& v : m.vertices) EXPECT_GT(v.normal.y, 0.0f);

  // Low ground is beach, raised ground grass.
  const Color sand = BuildTerrain(HeightGrid{2, 2, 1.0f, {-1, -1, -1, -1}}).vertices[0].color;
  EXPECT_GT(sand.x, sand.y * 0.95f);
  const Color grass = BuildTerrain(HeightGrid{2, 2, 1.0f, {1, 1, 1, 1}}).vertices[0].color;
  EXPECT_GT(grass.y, grass.x);

  // The mesh form of the collider data draws the same way.
  TerrainMesh soup{{{0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, {0, 1, 2}};
  const MeshData fromMesh = BuildTerrain(soup);
  ASSERT_EQ(fromMesh.TriangleCount(), 1u);
  EXPECT_GT(fromMesh.vertices[0].normal.y, 0.99f);  // given facing down, turned up
}

// A gap in the ground reads as a hole on every look: the level ground at its
// lip is lit (lighter than the ground around), and its walls and bottom are
// dark, where the sun on the far wall first made it read as a rock mound.
// A pond's shallow basin keeps its shore (no lip).
TEST(RenderMesh, APitIsDarkInsideALitRimOnEveryLook) {
  RegisterArt();  // the game's ground colours
  const auto rgb = [](std::uint32_t hex) {
    return Color(static_cast<float>(hex >> 16 & 255) / 255.0f, static_cast<float>(hex >> 8 & 255) / 255.0f,
                 static_cast<float>(hex & 255) / 255.0f, 1.0f);
  };
  TerrainColors sand = DefaultTerrainColors(), snow = DefaultTerrainColors();
  sand.low = rgb(0xE9C98A), sand.lowLight = rgb(0xF3D9A0), sand.shore = rgb(0xF1E2B8);
  snow.low = rgb(0xEEF3F8), snow.lowLight = rgb(0xFFFFFF), snow.shore = rgb(0xC8D8E6);
  const struct {
    const char* name;
    TerrainColors colors;
    float depth;
    bool pit;
  } cases[] = {{"meadow", DefaultTerrainColors(), -8.0f, true},
               {"desert", sand, -8.0f, true},
               {"snow", snow, -8.0f, true},
               {"a pond's basin", DefaultTerrainColors(), -1.2f, false}};
  const auto luma = [](const Color& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 8 x 8 cells of 2 m, the 3 x 3 corners in the middle sunk.
    HeightGrid grid{9, 9, 2.0f, {}};
    for (int r = 0; r < 9; ++r)
      for (int col = 0; col < 9; ++col) grid.heights.push_back(r >= 3 && r <= 5 && col >= 3 && col <= 5 ? c.depth : 0.0f);
    TerrainStyle style;
    style.colors = c.colors;
    const MeshData m = BuildTerrain(grid, style);
    float rim = 0, ground = 0, inside = 0;
    int rims = 0, grounds = 0, insides = 0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
      float low = 0.0f, nearest = 1e9f;
      for (int k = 0; k < 3; ++k) {
        const Vec3 p = m.vertices[m.indices[t * 3 + static_cast<size_t>(k)]].position;
        low = std::min(low, p.y);
        // Corner distance in cells from the sunk block.
        nearest = std::min(nearest, std::max(std::max(3.0f - p.x / 2, p.x / 2 - 5), std::max(3.0f - p.z / 2, p.z / 2 - 5)));
      }
      const float l = luma(m.vertices[m.indices[t * 3]].color);
      if (low < 0.0f) {
        inside += l, ++insides;
      } else if (nearest <= 1.0f) {
        rim += l, ++rims;
      } else if (nearest >= 2.0f) {
        ground += l, ++grounds;
      }
    }
    ASSERT_GT(rims, 0);
    ASSERT_GT(grounds, 0);
    rim /= static_cast<float>(rims), ground /= static_cast<float>(grounds), inside /= static_cast<float>(insides);
    if (c.pit) {
      EXPECT_GT(rim, ground + 0.01f);
      EXPECT_LT(inside, 0.3f * ground);
    } else {
      EXPECT_NEAR(rim, ground, 0.05f);  // no lit lip round a pond
      EXPECT_GT(inside, 0.3f * ground);
    }
  }
}

TEST(RenderMesh, TerrainRejectsBadData) {
  const struct {
    std::function<void()> build;
    std::string message;
  } cases[] = {
      {[] { BuildTerrain(HeightGrid{1, 3, 1.0f, {0, 0, 0}}); }, "terrain grid: a height grid needs at least 2 columns"},
      {[] { BuildTerrain(HeightGrid{3, 3, 1.0f, {0, 0, 0, 0}}); }, "heights has 4 values, expected columns × rows = 9"},
      {[] { BuildTerrain(TerrainMesh{{{0, 0, 0}}, {0, 0, 1}}); }, "terrain mesh: indices[2] = 1 is outside"},
      {[] { BuildTerrainFromTriangles({Vec3(0.0f), Vec3(1.0f)}); }, "three positions each, got 2"},
  };
  for (const auto& c : cases) {
    try {
      c.build();
      ADD_FAILURE() << "expected an error containing " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(RenderMesh, RailPieceDimensions) {
  const Bounds b = BuildRailPiece().ComputeBounds();
  EXPECT_NEAR(b.Size().x, rail::kWidth, 1e-4f);
  EXPECT_NEAR(b.Size().z, rail::kLength, 1e-4f);
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, rail::kRailTop, 1e-4f);
  ExpectNear(Vec3(b.Center().x, 0, b.Center().z), Vec3(0.0f));
  // Pieces laid one unit apart overlap.
  EXPECT_GT(rail::kLength, 1.0f);
}

TEST(RenderMesh, TrainStandsOnTheRailsAndFacesForward) {
  for (const auto& [name, mesh] : {std::pair{"locomotive", BuildLocomotive()}, std::pair{"carriage", BuildCarriage()}}) {
    SCOPED_TRACE(name);
    const Bounds b = mesh.ComputeBounds();
    EXPECT_NEAR(b.min.y, rail::kRailTop, 0.03f);
    EXPECT_GT(b.Size().z, b.Size().x * 1.5f);  // long along +Z
    EXPECT_LT(b.Size().x, rail::kWidth);       // no wider than the sleepers
    EXPECT_NEAR(b.Center().x, 0.0f, 1e-3f);
  }
  // The chimney (highest point) stands toward the front.
  const MeshData loco = BuildLocomotive();
  const Vertex* top = &loco.vertices[0];
  for (const Vertex& v : loco.vertices)
    if (v.position.y > top->position.y) top = &v;
  EXPECT_GT(top->position.z, 0.5f);
  EXPECT_LT(BuildCarriage().ComputeBounds().max.y, kCarriageFloorY + 0.5f);  // cargo stays visible
}

TEST(RenderMesh, RunnerPoseSwingsLimbsOpposite) {
  auto FootZ = [](const RunnerPose& p, RunnerPart leg) {
    return Vec3(p.parts[static_cast<size_t>(leg)] * Vec4(0, -0.7f, 0, 1)).z;
  };
  auto HandZ = [](const RunnerPose& p, RunnerPart arm) {
    return Vec3(p.parts[static_cast<size_t>(arm)] * Vec4(0, -0.5f, 0, 1)).z;
  };
  const RunnerPose quarter = PoseRunner(0.25f);
  EXPECT_GT(FootZ(quarter, RunnerPart::LeftLeg), 0.2f);
  EXPECT_LT(FootZ(quarter, RunnerPart::RightLeg), -0.2f);
  // The arm on the same side swings against its leg.
  EXPECT_GT(HandZ(quarter, RunnerPart::RightArm) - HandZ(quarter, RunnerPart::LeftArm), 0.3f);
  // Half a stride later the legs have swapped; the phase wraps.
  const RunnerPose threeQuarter = PoseRunner(0.75f);
  EXPECT_NEAR(FootZ(threeQuarter, RunnerPart::RightLeg), FootZ(quarter, RunnerPart::LeftLeg), 1e-4f);
  EXPECT_NEAR(FootZ(PoseRunner(1.25f), RunnerPart::RightLeg), FootZ(quarter, RunnerPart::RightLeg), 1e-4f);

  // Standing: feet on the ground, head near the nominal height.
  const Bounds standing = BuildRunner(0.0f, 0.0f).ComputeBounds();
  EXPECT_NEAR(standing.min.y, 0.0f, 0.02f);
  EXPECT_NEAR(standing.max.y, kRunnerHeight, 0.1f);
  EXPECT_NEAR(FootZ(PoseRunner(0.25f, 0.0f), RunnerPart::LeftLeg), 0.0f, 1e-4f);
}
