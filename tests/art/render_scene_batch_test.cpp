// Scene drawing on hand-made scenes: a track of any length is one draw
// call, pieces leave and rejoin the batch with their objects, the terrain
// follows its collider, particles and every kind of UI show.

#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "art/register_art.h"
#include "platform/camera/camera.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/terrain_collider.h"
#include "platform/register_platform.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/terrain_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render_scene_gl.h"
#include "temp_dir.h"

using namespace eng;

namespace {

// Draws small scenes built in code through one SceneRenderer and checks the result in two ways: by
// the counts the renderer reports for its last frame, and by single pixels read back from an
// off-screen target. The fixture owns the scene, the main camera, the target and the renderer, and
// the tests add objects, render, change something and render again. That second render matters,
// because the renderer lives through a whole test and must notice what moved, left or was loaded
// since the frame before.
constexpr int kBatchW = 160, kBatchH = 240;

class RenderSceneBatch : public SceneGlTest {
protected:
  void SetUp() override {
    SceneGlTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the
    // renderer and target would still be built after the test was skipped.
    if (IsSkipped()) return;
    RegisterPlatformComponents();
    art::RegisterArt();  // the props and their mesh names
    scene_ = std::make_unique<Scene>("Batch");
    // The scene's screen has the size of the render target, so a point from WorldToScreenPoint can
    // be used directly as a pixel of the image read back.
    scene_->SetScreenSize(kBatchW, kBatchH);
    // High above the start of the track, looking down along it.
    GameObject& cam = scene_->CreateGameObject("Camera");
    cam.SetTag(Camera::kMainTag);
    // Pitched down 60 degrees from 30 up, the middle of the view meets the ground 30 / tan 60 =
    // 17.3 ahead, at about z = 7.3. Objects the tests want to see are placed around there.
    cam.GetTransform().SetPosition(Vec3(0, 30, -10));
    cam.GetTransform().SetEulerAngles(Vec3(60, 0, 0));
    cam.AddComponent<Camera>()->farClip = 500.0f;
    target_ = std::make_unique<RenderTarget>(kBatchW, kBatchH);
    renderer_ = std::make_unique<SceneRenderer>(*scene_, SceneRendererOptions{.shadows = false});
  }
  // The renderer was built on a reference to the scene, so it has to go first.
  void TearDown() override {
    renderer_.reset();
    scene_.reset();
  }

  // The fields are set before SetMesh on purpose: the component is already enabled as a single
  // when it is added, and SetMesh files it again, this time with its instanced group.
  GameObject& AddRail(float z) {
    GameObject& go = scene_->CreateGameObject("Rail");
    go.GetTransform().SetPosition(Vec3(0, 0, z));
    auto* r = go.AddComponent<MeshRenderer>();
    r->instanced = true;
    r->material.castShadow = false;
    r->SetMesh("rail");
    return go;
  }
  const SceneRenderStats& Render() {
    renderer_->Render(kBatchW, kBatchH, target_->Framebuffer());
    return renderer_->Stats();
  }

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace

TEST_F(RenderSceneBatch, AnyNumberOfRailsIsOneDrawCall) {
  std::vector<GameObject*> rails;
  // The rails of the first pass stay, so the second adds 290 to the 10 already drawn and the
  // existing batch has to grow.
  for (int n : {10, 300}) {
    SCOPED_TRACE(n);
    while (static_cast<int>(rails.size()) < n) rails.push_back(&AddRail(static_cast<float>(rails.size()) * 0.1f));
    const SceneRenderStats& s = Render();
    EXPECT_EQ(s.instanceBatches, 1);
    EXPECT_EQ(s.world.instances, n);
    EXPECT_EQ(s.world.drawCalls, 1);  // the rails: looking 60 degrees down no sky shows, so none is drawn
  }
  // Every other piece back to its pool, then some of them reused elsewhere.
  for (size_t i = 0; i < rails.size(); i += 2) rails[i]->SetActive(false);
  // The 150 even-numbered pieces are off, which leaves the 150 odd ones.
  EXPECT_EQ(Render().world.instances, 150);
  // Takes 50 of the inactive pieces, numbers 0 to 98, and moves each before switching it on, to z
  // = 5 up to 9.9. With the 150 still active that makes 200.
  for (size_t i = 0; i < 100; i += 2) {
    rails[i]->GetTransform().SetPosition(Vec3(0.5f, 0, 5.0f + static_cast<float>(i) * 0.05f));
    rails[i]->SetActive(true);
  }
  const SceneRenderStats& s = Render();
  EXPECT_EQ(s.world.instances, 200);
  EXPECT_EQ(s.world.drawCalls, 1);
}

TEST_F(RenderSceneBatch, RailsDrawWhereTheyNowAreAfterTheyOrTheirParentMove) {
  // 128 rails are four chunks; the first two chunks are moved out of view,
  // then the holder of them all, which brings those two back and takes the
  // other two away.
  GameObject& holder = scene_->CreateGameObject("Track");
  std::vector<GameObject*> rails;
  for (int i = 0; i < 128; ++i) {
    rails.push_back(&AddRail(static_cast<float>(i) * 0.1f));
    rails.back()->GetTransform().SetParent(&holder.GetTransform());
  }
  EXPECT_EQ(Render().world.instances, 128);
  // Far beyond the camera's far clip of 500. The holder is still at the origin, so 5000 is also
  // each rail's offset from it.
  for (int i = 0; i < 64; ++i) rails[static_cast<size_t>(i)]->GetTransform().SetPosition(Vec3(0, 0, 5000));
  EXPECT_EQ(Render().world.instances, 64);
  // The first 64 rails come to -5000 + 5000 = 0, in view, while the others go to about z = -4990,
  // behind the camera. The count is the same but the rails are not.
  holder.GetTransform().SetPosition(Vec3(0, 0, -5000));
  EXPECT_EQ(Render().world.instances, 64);
  // Now the first half is at z = 14000 and the second just past 9000, so both are out of range.
  holder.GetTransform().SetPosition(Vec3(0, 0, 9000));
  EXPECT_EQ(Render().world.instances, 0);
}

TEST_F(RenderSceneBatch, TerrainFollowsItsCollidersGrid) {
  GameObject& ground = scene_->CreateGameObject("Ground");
  ground.GetTransform().SetPosition(Vec3(-10, 0, 0));
  auto* collider = ground.AddComponent<TerrainCollider>();
  HeightGrid g;
  g.columns = g.rows = 3;
  g.cellSize = 10.0f;
  g.heights.assign(9, 0.0f);
  collider->SetGrid(g);
  ground.AddComponent<TerrainRenderer>();
  // A grid of 3 x 3 heights has 2 x 2 cells of two triangles each, hence 8.
  EXPECT_EQ(Render().world.triangles, 8);
  // Twice as fine over the same 20 units: 4 x 4 cells give 32 triangles. The heights must be
  // refilled to match, 25 for 5 x 5. The renderer has already drawn the old grid and is not told
  // of the new one here.
  g.columns = g.rows = 5;
  g.cellSize = 5.0f;
  g.heights.assign(25, 0.5f);
  collider->SetGrid(g);
  EXPECT_EQ(Render().world.triangles, 32);
  ground.SetActive(false);
  EXPECT_EQ(Render().world.triangles, 0);
}

TEST_F(RenderSceneBatch, UiDrawsShownElementsInTheirColours) {
  GameObject& canvasObject = scene_->CreateGameObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  auto addPanel = [&](const char* name, Vec2 position, const Color& color, const char* sprite) -> GameObject& {
    GameObject& go = scene_->CreateGameObject(name, &canvasObject.GetTransform());
    auto* rt = go.AddComponent<RectTransform>();
    rt->SetSizeDelta(Vec2(400, 400));
    rt->SetAnchoredPosition(position);
    auto* image = go.AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    return go;
  };
  addPanel("Plain", Vec2(-250, 0), Color(1, 0, 0, 1), "");
  addPanel("Card", Vec2(250, 0), Color(0, 0, 1, 1), "card");
  GameObject& hidden = addPanel("Hidden", Vec2(250, 600), Color(0, 1, 0, 1), "pill");
  // Zero scale hides the panel while its object stays active, so it is the renderer that has to
  // leave it out.
  hidden.GetTransform().SetLocalScale(Vec3(0.0f));
  renderer_->Render(kBatchW, kBatchH, target_->Framebuffer());
  const Bitmap img = target_->Read();
  // The 1080 x 1920 layout at 160 x 240: a scale of 1/8 around the centre.
  const Vec2 centre(kBatchW * 0.5f, kBatchH * 0.5f);
  EXPECT_TRUE(Near(PixelAt(img, centre.x - 250 / 8.0f, centre.y), Color(1, 0, 0, 1)));
  EXPECT_TRUE(Near(PixelAt(img, centre.x + 250 / 8.0f, centre.y), Color(0, 0, 1, 1)));
  // The middle of the hidden panel would be at 120 + 75 = 195, inside the 240-pixel image, so a
  // drawn panel would show here.
  EXPECT_FALSE(Near(PixelAt(img, centre.x + 250 / 8.0f, centre.y + 600 / 8.0f), Color(0, 1, 0, 1), 0.3f));
  EXPECT_EQ(renderer_->Stats().uiElements, 2);
}

TEST_F(RenderSceneBatch, ParticlesWorldCanvasesAndPngSprites) {
  // A burst in front of the camera.
  GameObject& puff = scene_->CreateGameObject("Puff");
  puff.GetTransform().SetPosition(Vec3(0, 0, 10));
  auto* ps = puff.AddComponent<ParticleSystem>();
  ps->count = 12;
  ps->startSpeed = 0.0f;
  // No scene frame runs before the render, so all 12 particles have to be there straight after
  // Play.
  ps->Play();

  // A world-space canvas lying on the ground, 4 x 4 units of red.
  GameObject& board = scene_->CreateGameObject("Board");
  board.AddComponent<RectTransform>();
  board.AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
  // Left of the view's centre, because the screen icon added below covers the middle and would
  // hide the point sampled on the board.
  board.GetTransform().SetPosition(Vec3(-3, 0.01f, 8));
  board.GetTransform().SetEulerAngles(Vec3(90, 0, 0));
  board.GetComponent<RectTransform>()->SetSizeDelta(Vec2(4, 4));
  GameObject& paint = scene_->CreateGameObject("Paint", &board.GetTransform());
  paint.AddComponent<RectTransform>()->SetSizeDelta(Vec2(4, 4));
  paint.AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));

  // A screen image whose sprite is a PNG under assets/ui/.
  const std::string dir = ::testing::TempDir() + "scene_sprites";
  std::filesystem::create_directories(dir + "/ui");
  Bitmap swatch(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) swatch.Set(x, y, Color(0, 1, 1, 1));
  WritePng(dir + "/ui/swatch.png", swatch);
  // The asset root is shared by the whole process. It is kept as a copy and put back right after
  // the render, before the checks, so later tests find their own assets.
  const std::string previousRoot = AssetRoot();
  SetAssetRoot(dir);
  GameObject& hud = scene_->CreateGameObject("Hud");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>();
  GameObject& icon = scene_->CreateGameObject("Icon", &hud.GetTransform());
  icon.AddComponent<RectTransform>()->SetSizeDelta(Vec2(240, 240));
  icon.AddComponent<Image>()->SetSprite("swatch");

  renderer_->Render(kBatchW, kBatchH, target_->Framebuffer());
  SetAssetRoot(previousRoot);
  const Bitmap img = target_->Read();
  EXPECT_EQ(renderer_->Stats().world.particles, 12);
  // The icon has no offset, so it sits in the middle, 240 / 8 = 30 pixels wide.
  EXPECT_TRUE(Near(PixelAt(img, kBatchW * 0.5f, kBatchH * 0.5f), Color(0, 1, 1, 1)));
  const Vec3 onBoard = Camera::Main(*scene_)->WorldToScreenPoint(Vec3(-3, 0, 8));
  EXPECT_TRUE(Near(PixelAt(img, onBoard.x, onBoard.y), Color(1, 0, 0, 1), 0.1f));
}

TEST_F(RenderSceneBatch, ModelFileLoadedAfterTheRendererIsDrawn) {
  Render();  // the renderer has seen the library as it was
  TempDir dir;
  std::filesystem::create_directories(dir.path / "models");
  WriteGlbModel(BuildBox(Vec3(2.0f), Color(1.0f)), dir.File("models/late_box.glb"));
  const std::string previousRoot = AssetRoot();
  SetAssetRoot(dir.path.string());
  // The path given here is also the mesh name used below. The root is restored before the box is
  // made, so the name must resolve from the library.
  MeshLibrary::LoadModel("models/late_box.glb");
  SetAssetRoot(previousRoot);
  GameObject& box = scene_->CreateGameObject("Box");
  box.AddComponent<MeshRenderer>()->SetMesh("models/late_box.glb");
  const SceneRenderStats& s = Render();
  EXPECT_EQ(s.meshes, 1);
  // Six faces of two triangles; nothing else in the scene adds to the count.
  EXPECT_EQ(s.world.triangles, 12);
}
