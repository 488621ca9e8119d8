// Meshes built at run time (MeshFilter) and gizmo shapes: the data side
// without a display, then drawn by the scene renderer.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/register_platform.h"
#include "platform/render/gizmos.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_objects.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen_capture.h"
#include "render_scene_gl.h"
#include "scene_text.h"
#include "temp_dir.h"

using namespace eng;

namespace {

// Each call adds a new object named "Mesh"; the scene owns the component, so the reference is good
// only while that scene lives.
MeshFilter& Filter(Scene& scene) { return *scene.CreateGameObject("Mesh").AddComponent<MeshFilter>(); }

TEST(RunTimeMesh, TrianglesMustFitTheVertices) {
  Scene scene("MeshFilterTest");
  MeshFilter& f = Filter(scene);
  f.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  struct Case {
    std::vector<int> triangles;
    // With three vertices the valid indices are 0 to 2, so 3 is one past the end. Two indices make
    // no whole triangle, and an empty list is accepted.
    bool ok;
  } cases[] = {{{0, 1, 2}, true}, {{0, 1}, false}, {{0, 1, 3}, false}, {{-1, 1, 2}, false}, {{}, true}};
  for (const Case& c : cases) {
    // Taken as a copy, so a refused call that had already altered the list would show up in the
    // comparison below.
    const std::vector<int> before = f.Triangles();
    if (c.ok) {
      EXPECT_NO_THROW(f.SetTriangles(c.triangles));
    } else {
      EXPECT_THROW(f.SetTriangles(c.triangles), std::invalid_argument) << c.triangles.size();
      EXPECT_EQ(f.Triangles(), before) << "a refused list leaves the mesh as it was";
    }
  }
  // The last case left the list empty, and one vertex would not clash with that; triangles are set
  // again so that shrinking the vertices has something to break.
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
  // The order matters: the triangles can be set only once the three vertices they name exist. Each
  // edit is compared with the revision left by the one before it.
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
  // The two triangles share the edge 0-2. The first has edges (0,1,0) and (1,1,0) from its first
  // corner, whose cross product is (0,0,-1), the normal expected below.
  f.SetTriangles({0, 1, 2, 0, 2, 3});
  const MeshData d = f.ToMeshData();
  ASSERT_EQ(d.TriangleCount(), 2u);
  EXPECT_EQ(d.vertices[2].position, Vec3(1, 1, 0));
  EXPECT_EQ(d.vertices[2].normal, Vec3(0, 0, -1)) << "the face normal of the triangle";
}

TEST(RunTimeMesh, AuthoredMeshFilterLoads) {
  RegisterPlatformComponents();
  Scene scene("MeshFilterTest");
  const std::string doc = R"({"objects": [{"name": "Tri", "components": [
      {"type": "MeshFilter", "vertices": [[0,0,0],[0,1,0],[1,1,0]], "triangles": [0, 1, 2]},
      {"type": "MeshRenderer"}]}]})";
  LoadSceneText(scene, doc, "tri.json");
  const MeshFilter* f = scene.Find("Tri")->GetComponent<MeshFilter>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->TriangleCount(), 1u);
}

// A drawer that is registered with the scene's Gizmos only while enabled, so Collect does not call
// it once its object is inactive. It adds one sphere at its own position.
struct ColorRecorder : Component, GizmoDrawer {
  Color set{-1.0f};  // a colour to set before drawing, or none
  void OnEnable() override { GetScene().GetSystem<Gizmos>().Add(*this); }
  void OnDisable() override { GetScene().GetSystem<Gizmos>().Remove(*this); }
  void OnDrawGizmos(Gizmos& g) override {
    // A negative red component means "no colour given": the drawer then uses whatever colour it
    // was handed, which is what the white-start test looks at.
    if (set.x >= 0.0f) g.color = set;
    g.DrawSphere(GetTransform().Position(), 1.0f);
  }
};

TEST(GizmoShapes, EachDrawerStartsInWhite) {
  Scene scene("GizmoTest");
  scene.CreateGameObject("Red").AddComponent<ColorRecorder>()->set = Color(1, 0, 0, 1);
  // Added after "Red" and sets no colour, so red would leak into its sphere if the colour were not
  // put back between drawers.
  scene.CreateGameObject("Plain").AddComponent<ColorRecorder>();
  Gizmos& g = scene.GetSystem<Gizmos>();
  g.Collect();
  ASSERT_EQ(g.Spheres().size(), 2u);
  EXPECT_EQ(g.Spheres()[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(g.Spheres()[1].color, Color(1.0f));
  scene.Find("Red")->SetActive(false);
  // Had the second Collect appended to the first, there would be three spheres here, not one.
  g.Collect();
  EXPECT_EQ(g.Spheres().size(), 1u) << "shapes are this frame's only";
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
  // The centre is 5 units along the ray and the radius is 0.5, so the hit comes at 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "unit diameter";
}

// ---- drawn

constexpr int kSize = 64;

class RunTimeMeshGl : public SceneGlTest {
protected:
  void SetUp() override {
    SceneGlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it is checked again here before
    // any rendering object is made.
    if (IsSkipped()) return;
    scene_ = std::make_unique<Scene>("RunTimeMeshGl");
    GameObject& cam = scene_->CreateGameObject("Camera");
    cam.SetTag(Camera::kMainTag);
    cam.GetTransform().SetPosition(Vec3(0, 0, -10));
    cam.AddComponent<Camera>()->clearColor = Color(0, 0, 0, 1);
    target_ = std::make_unique<RenderTarget>(kSize, kSize);
    renderer_ = std::make_unique<SceneRenderer>(*scene_);
    // Without fog, an unlit square reaches the target in its material colour, which the tests
    // compare against.
    renderer_->Environment().fog.density = 0.0f;
  }
  void TearDown() override {
    // The renderer was built on a reference to the scene, so it goes first. After a skipped SetUp
    // the pointers are null and reset does nothing.
    renderer_.reset();
    target_.reset();
    scene_.reset();
  }
  // A unit square facing the camera, in one colour, unlit.
  MeshFilter& Square(const Color& color) {
    GameObject& go = scene_->CreateGameObject("Square");
    auto* f = go.AddComponent<MeshFilter>();
    auto* r = go.AddComponent<MeshRenderer>();
    r->material.color = color;
    r->material.unlit = true;
    r->material.castShadow = false;
    f->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    // Set after the vertices, since indices are checked against them. This winding gives a normal
    // of -z, towards the camera at z = -10.
    f->SetTriangles({0, 1, 2, 0, 2, 3});
    return *f;
  }
  // Draws the scene anew on every call, so the pixel reflects edits made since the last one.
  Color Centre() {
    renderer_->Render(kSize, kSize, target_->Framebuffer());
    return PixelAt(target_->Read(), kSize / 2, kSize / 2);
  }

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<SceneRenderer> renderer_;
};

TEST_F(RunTimeMeshGl, DrawnAndUploadedAgainWhenChanged) {
  const Color red(1, 0, 0, 1);
  // Read before the square exists, as the reference for "nothing drawn here"; the check below
  // makes sure it cannot pass for red.
  const Color sky = Centre();
  ASSERT_FALSE(Near(sky, red));
  MeshFilter& f = Square(red);
  EXPECT_TRUE(Near(Centre(), red));
  // Moved aside by new vertices: the centre clears.
  f.SetVertices({{3, -1, 0}, {3, 1, 0}, {5, 1, 0}, {5, -1, 0}});
  // The square now spans x from 3 to 5, off the view's centre. Vertex count and triangles are
  // unchanged, so a renderer that compared only sizes would still show red.
  EXPECT_TRUE(Near(Centre(), sky));
  f.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  EXPECT_TRUE(Near(Centre(), red));
  // No renderer enabled, nothing drawn.
  f.GetGameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(Near(Centre(), sky));
}

TEST_F(RunTimeMeshGl, GizmosDrawOverTheSceneWhileOn) {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
  Square(red);
  GameObject& marker = scene_->CreateGameObject("Marker");
  marker.GetTransform().SetPosition(Vec3(0, 0, 3));  // behind the square
  marker.AddComponent<ColorRecorder>()->set = green;
  Gizmos& g = scene_->GetSystem<Gizmos>();
  EXPECT_TRUE(Near(Centre(), red)) << "gizmos are off by default";
  g.SetEnabled(true);
  const Color c = Centre();
  EXPECT_GT(c.y, 0.6f) << "the sphere shows through the square";
  // Hardly any red may remain, so the sphere has to cover the square, not just blend with it.
  EXPECT_LT(c.x, 0.1f);
}

TEST_F(RunTimeMeshGl, QueuedScreenshotsAreWrittenFromTheDrawnFrame) {
  const Color red(1, 0, 0, 1);
  Square(red);
  renderer_->Render(kSize, kSize, 0);  // the window's back buffer
  TempDir dir;
  ScreenCapture& capture = scene_->GetSystem<ScreenCapture>();
  capture.Request(dir.File("a.png"));
  // The folder does not exist in the new temporary directory. This request sits between two good
  // ones to show that a failure does not stop those after it.
  capture.Request(dir.File("no/such/folder/b.png"));
  capture.Request(dir.File("c.png"));
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors list, so it is replaced below before that list
  // goes out of scope.
  log::SetSink([&](std::string_view line, bool error) {
    if (error) errors.emplace_back(line);
  });
  capture.WritePending(kSize, kSize);
  log::SetSink({});
  // The failed request leaves the queue too, so it is not tried again on a later frame.
  EXPECT_TRUE(capture.Pending().empty());
  EXPECT_EQ(errors.size(), 1u) << "the unwritable one is reported, the others written";
  for (const char* name : {"a.png", "c.png"}) {
    const Bitmap shot = ReadPng(dir.File(name));
    ASSERT_EQ(shot.width, kSize);
    EXPECT_TRUE(Near(PixelAt(shot, kSize / 2, kSize / 2), red)) << name;
  }
}

}  // namespace
