// Welding for flat drawing: the same triangles in the same order and
// winding, each still carrying its own normal and colour on its last
// vertex, with far fewer vertices to shade.

#include <gtest/gtest.h>

#include "platform/physics/terrain_data.h"
#include "art/props.h"
#include "art/register_art.h"
#include "platform/render/terrain_mesh.h"
#include "platform/render/mesh_library.h"

using namespace eng;
using namespace art;

namespace {

void ExpectSameDrawing(const MeshData& original, const MeshData& welded) {
  ASSERT_EQ(welded.indices.size(), original.indices.size());
  for (std::uint32_t i : welded.indices) ASSERT_LT(i, welded.vertices.size());
  for (size_t t = 0; t < original.indices.size(); t += 3) {
    const Vertex* o[3] = {&original.vertices[original.indices[t]], &original.vertices[original.indices[t + 1]],
                          &original.vertices[original.indices[t + 2]]};
    const Vertex* w[3] = {&welded.vertices[welded.indices[t]], &welded.vertices[welded.indices[t + 1]],
                          &welded.vertices[welded.indices[t + 2]]};
    // The corners are the original ones, turned round the triangle at most.
    bool rotated = false;
    for (int r = 0; r < 3 && !rotated; ++r)
      rotated = w[0]->position == o[r]->position && w[1]->position == o[(r + 1) % 3]->position &&
                w[2]->position == o[(r + 2) % 3]->position;
    ASSERT_TRUE(rotated) << "triangle " << t / 3;
    ASSERT_EQ(w[2]->normal, o[2]->normal) << "triangle " << t / 3;
    ASSERT_EQ(w[2]->color, o[2]->color) << "triangle " << t / 3;
  }
}

}  // namespace

TEST(RenderWeld, KeepsEveryTriangleAsDrawn) {
  for (int id = 0; id < MeshLibrary::Count(); ++id) {
    SCOPED_TRACE(MeshLibrary::Name(id));
    const MeshData m = MeshLibrary::Build(id);
    const MeshData w = WeldForFlatDrawing(m);
    ExpectSameDrawing(m, w);
    EXPECT_LE(w.vertices.size(), m.vertices.size());
  }
}

TEST(RenderWeld, TerrainSharesMostCorners) {
  HeightGrid g{20, 30, 2.0f, {}};
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c) g.heights.push_back(0.3f * static_cast<float>((r * 7 + c * 3) % 5));
  const MeshData m = BuildTerrain(g);
  const MeshData w = WeldForFlatDrawing(m);
  ExpectSameDrawing(m, w);
  // Two triangles a cell and about two vertices: a third of the unshared count.
  EXPECT_LT(w.vertices.size(), m.vertices.size() * 2 / 5);
  EXPECT_TRUE(WeldForFlatDrawing(MeshData()).Empty());
}
