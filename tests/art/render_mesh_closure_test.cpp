// Which meshes close a surface: the shadow pass leaves out the back faces
// of those, so a mesh called closed that is not would lose its shadow where
// a light could see through it.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"

using namespace eng;

namespace {

MeshData Box(bool withBottom = true) {
  MeshData m;
  AddBox(m, Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), Color(1.0f), withBottom);
  return m;
}

MeshData WithoutTriangles(MeshData m, std::initializer_list<std::size_t> dropped) {
  MeshData out;
  for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
    if (std::find(dropped.begin(), dropped.end(), t) != dropped.end()) continue;
    const Vertex& a = m.vertices[m.indices[t * 3]];
    const Vertex& b = m.vertices[m.indices[t * 3 + 1]];
    const Vertex& c = m.vertices[m.indices[t * 3 + 2]];
    out.AddTriangle(a.position, b.position, c.position, c.color);
  }
  return out;
}

MeshData InsideOut(MeshData m) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
  return m;
}

// The top's triangles of a box are the ones whose corners all lie at its top.
MeshData WithoutTop(const MeshData& box) {
  MeshData out;
  for (std::size_t t = 0; t < box.TriangleCount(); ++t) {
    const Vertex& a = box.vertices[box.indices[t * 3]];
    const Vertex& b = box.vertices[box.indices[t * 3 + 1]];
    const Vertex& c = box.vertices[box.indices[t * 3 + 2]];
    if (a.position.y == 1.0f && b.position.y == 1.0f && c.position.y == 1.0f) continue;
    out.AddTriangle(a.position, b.position, c.position, c.color);
  }
  return out;
}

MeshData WallOnFloor() {
  // A floor slab with an open-bottomed wall standing on its edge: the wall's
  // rim lies along the floor's top edge.
  MeshData m;
  AddBox(m, Vec3(0.0f, 0.1f, 0.0f), Vec3(2.0f, 0.2f, 2.0f), Color(1.0f));
  AddBox(m, Vec3(0.95f, 0.45f, 0.0f), Vec3(0.1f, 0.5f, 2.0f), Color(1.0f), false);
  return m;
}

}  // namespace

TEST(RenderMeshClosure, OnlySurfacesALightCannotSeeIntoAreClosed) {
  MeshData lifted = Box();
  lifted.Transform(glm::translate(Mat4(1.0f), Vec3(3.0f, -7.0f, 2.0f)));
  MeshData tilted = Box(false);
  tilted.Transform(glm::rotate(Mat4(1.0f), 0.3f, Vec3(1.0f, 0.0f, 0.0f)));
  MeshData twoBoxes = Box();
  twoBoxes.Append(Box(), glm::translate(Mat4(1.0f), Vec3(0.0f, 1.0f, 0.0f)));  // stacked: faces meet
  struct Case {
    const char* name;
    MeshData mesh;
    Closure expected;
  };
  const Case cases[] = {
      {"a box", Box(), Closure::Closed},
      {"a box anywhere", lifted, Closure::Closed},
      {"a sphere", BuildIcosphere(0.5f, 1, Color(1.0f)), Closure::Closed},
      {"two boxes stacked", twoBoxes, Closure::Closed},
      {"a box without its bottom", Box(false), Closure::OpenBelow},
      {"a wall standing on a floor", WallOnFloor(), Closure::OpenBelow},
      {"a box without its top", WithoutTop(Box()), Closure::Open},
      {"a box with a side missing", WithoutTriangles(Box(), {0}), Closure::Open},
      {"a box without its bottom, tilted", tilted, Closure::Open},
      {"a box inside out", InsideOut(Box()), Closure::Open},
      {"a box without its bottom, inside out", InsideOut(Box(false)), Closure::Open},
      {"one quad", [] {
         MeshData m;
         m.AddQuad(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(1, 0, 0), Color(1.0f));
         return m;
       }(),
       Closure::Open},
      {"nothing", MeshData{}, Closure::Open},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClosureOf(c.mesh), c.expected);
  }
}
