// Meshes built at run time (MeshFilter) and the primitive sphere: the data
// side, without a display (drawn: render_run_time_mesh_gl_test.cpp).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/register_platform.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_objects.h"

using namespace eng;

namespace {

MeshFilter& Filter(Scene& scene) { return *scene.CreateGameObject("Mesh").AddComponent<MeshFilter>(); }

TEST(RunTimeMesh, TrianglesMustFitTheVertices) {
  Scene scene("MeshFilterTest");
  MeshFilter& f = Filter(scene);
  f.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  struct Case {
    std::vector<int> triangles;
    bool ok;
  } cases[] = {{{0, 1, 2}, true}, {{0, 1}, false}, {{0, 1, 3}, false}, {{-1, 1, 2}, false}, {{}, true}};
  for (const Case& c : cases) {
    const std::vector<int> before = f.Triangles();
    if (c.ok) {
      EXPECT_NO_THROW(f.SetTriangles(c.triangles));
    } else {
      EXPECT_THROW(f.SetTriangles(c.triangles), std::invalid_argument) << c.triangles.size();
      EXPECT_EQ(f.Triangles(), before) << "a refused list leaves the mesh as it was";
    }
  }
  f.SetTriangles({0, 1, 2});
  EXPECT_THROW(f.SetVertices({{0, 0, 0}}), std::invalid_argument) << "fewer vertices than the triangles use";
  f.Clear();
  EXPECT_TRUE(f.Vertices().empty());
  EXPECT_TRUE(f.Triangles().empty());
}

TEST(RunTimeMesh, EveryEditChangesTheRevision) {
  Scene scene("MeshFilterTest");
  MeshFilter& f = Filter(scene);
  std::uint64_t last = f.Revision();
  const std::function<void()> edits[] = {[&] { f.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}); },
                                         [&] { f.SetTriangles({0, 1, 2}); }, [&] { f.Clear(); }};
  for (const auto& edit : edits) {
    edit();
    EXPECT_NE(f.Revision(), last);
    last = f.Revision();
  }
}

TEST(RunTimeMesh, DrawableFormIsOneFlatTrianglePerIndexTriple) {
  Scene scene("MeshFilterTest");
  MeshFilter& f = Filter(scene);
  f.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  f.SetTriangles({0, 1, 2, 0, 2, 3});
  const MeshData d = f.ToMeshData();
  ASSERT_EQ(d.TriangleCount(), 2u);
  EXPECT_EQ(d.vertices[2].position, Vec3(1, 1, 0));
  EXPECT_EQ(d.vertices[2].normal, Vec3(0, 0, -1)) << "the face normal of the triangle";
}

TEST(RunTimeMesh, AuthoredMeshFilterLoads) {
  RegisterPlatformComponents();
  Scene scene("MeshFilterTest");
  const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"name": "Tri", "components": [
      {"type": "MeshFilter", "vertices": [[0,0,0],[0,1,0],[1,1,0]], "triangles": [0, 1, 2]},
      {"type": "MeshRenderer"}]}]})");
  LoadSceneJson(scene, doc, "tri.json");
  const MeshFilter* f = scene.Find("Tri")->GetComponent<MeshFilter>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->TriangleCount(), 1u);
}

TEST(PrimitiveSphere, ShowsAndStopsRays) {
  Scene scene("SphereTest");
  GameObject& s = CreatePrimitiveSphere(scene);
  s.GetTransform().SetPosition(Vec3(0, 0, 5));
  EXPECT_EQ(s.Name(), "Sphere");
  EXPECT_EQ(s.GetComponent<MeshRenderer>()->mesh.name, "sphere");
  ASSERT_NE(s.GetComponent<SphereCollider>(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(scene.GetSystem<PhysicsWorld>().Raycast(Vec3(0), Vec3(0, 0, 1), 100.0f, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "unit diameter";
}

}  // namespace
