// The game as drawn: the main scene at a level's start and mid-run, at
// phone size. With TRACKLAYER_SCENE_PNG_DIR set the frames are kept there
// as start.png and midrun.png, for looking at:
//   Xvfb :99 -screen 0 1280x1024x24 &
//   DISPLAY=:99 TRACKLAYER_SCENE_PNG_DIR=/tmp build/tracklayer_tests --gtest_filter=RenderSceneGame.*

#include <set>
#include <string>

#include "app/game_host.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "render_scene_gl.h"
#include "session/game_manager.h"
#include "tools/route_bot.h"

using namespace eng;

namespace {

constexpr int kGameW = 540, kGameH = 960;

class RenderSceneGame : public SceneGlTest {
protected:
  void SetUp() override {
    SceneGlTest::SetUp();
    if (IsSkipped()) return;
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.screenWidth = kGameW;
    options.screenHeight = kGameH;
    host_ = std::make_unique<app::GameHost>(options);
    target_ = std::make_unique<RenderTarget>(kGameW, kGameH);
    renderer_ = std::make_unique<SceneRenderer>(host_->GetScene());
  }
  void TearDown() override {
    renderer_.reset();
    host_.reset();
  }

  Bitmap Draw(const char* pictureName) {
    renderer_->Render(kGameW, kGameH, target_->Framebuffer());
    Bitmap img = target_->Read();
    if (const std::string path = pictureName ? PicturePath(pictureName) : ""; !path.empty()) WritePng(path, img);
    return img;
  }
  Scene& GetScene() { return host_->GetScene(); }
  Vec2 ScreenOf(const Vec3& world) {
    const Vec3 p = Camera::Main(GetScene())->WorldToScreenPoint(world);
    EXPECT_GT(p.z, 0.0f);
    return Vec2(p);
  }
  static Color PixelAt(const Bitmap& img, const Vec2& p) { return SceneGlTest::PixelAt(img, p.x, p.y); }
  using SceneGlTest::PixelAt;

  std::unique_ptr<app::GameHost> host_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<SceneRenderer> renderer_;
};

// Distinct colours, coarsely: a blank or one-colour frame has a handful.
int ColourCount(const Bitmap& img) {
  std::set<int> colours;
  for (int y = 0; y < img.height; y += 3)
    for (int x = 0; x < img.width; x += 3) {
      const std::uint8_t* p = img.At(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  return static_cast<int>(colours.size());
}

}  // namespace

TEST_F(RenderSceneGame, LevelStartShowsTheWorldAndTheShop) {
  HeadlessLoop(GetScene()).Run(3);
  ASSERT_EQ(GameManager::Instance()->gameState, GameStateEnum::Ready);
  const Bitmap img = Draw("start.png");
  EXPECT_GT(ColourCount(img), 150);

  // Each upgrade card shows its own colour beside its title (UI colours are
  // drawn as authored: no light or fog on the interface).
  for (const char* card : {"Canvas/UpgradePanel/Speed_Btn", "Canvas/UpgradePanel/Capacity_Btn",
                           "Canvas/UpgradePanel/Tools_Btn"}) {
    SCOPED_TRACE(card);
    GameObject* go = GetScene().Find(card);
    ASSERT_NE(go, nullptr);
    const auto corners = go->GetComponent<RectTransform>()->GetWorldCorners();
    const Vec2 bl(corners[0]), tr(corners[2]);
    const Color expected = go->GetComponent<Image>()->EffectiveColor();
    EXPECT_TRUE(Near(PixelAt(img, bl.x + (tr.x - bl.x) * 0.1f, (bl.y + tr.y) * 0.5f), expected));
  }

  // The level label: white glyphs somewhere in its rect.
  const auto label = GetScene().Find("Canvas/LevelText")->GetComponent<RectTransform>()->GetWorldCorners();
  int white = 0;
  for (float y = label[0].y; y < label[1].y; y += 2)
    for (float x = label[0].x; x < label[3].x; x += 2) white += Near(PixelAt(img, x, y), Color(1.0f), 0.02f);
  EXPECT_GT(white, 20);

  // The runner stands in view: the dark blue of its trousers where its legs are.
  const Color legs = PixelAt(img, ScreenOf(GetScene().Find("Player")->GetTransform().Position() + Vec3(0.12f, 0.3f, 0)));
  EXPECT_GT(legs.z, legs.x + 0.1f) << legs.x << " " << legs.y << " " << legs.z;
}

TEST_F(RenderSceneGame, MidRunDrawsTheLaidTrackInOneBatch) {
  HeadlessLoop loop(GetScene());
  RouteBot bot;
  loop.SetBeforeFrame([&](Scene& s) { bot.BeforeFrame(s); });
  loop.Run(300);
  ASSERT_EQ(GameManager::Instance()->gameState, GameStateEnum::Playing);
  const size_t laid = PlayerController::Instance()->rails.size();
  ASSERT_GT(laid, 10u);
  const Bitmap img = Draw("midrun.png");
  EXPECT_GT(ColourCount(img), 150);
  const SceneRenderStats& stats = renderer_->Stats();
  EXPECT_GT(stats.world.instances, static_cast<int>(laid) / 2);
  EXPECT_GT(stats.uiElements, 5);
  // The locomotive follows in view: its red around where the camera sees it.
  const Vec2 loco = ScreenOf(GetScene().Find("Train/Locomotive")->GetTransform().TransformPoint(Vec3(0, 1.2f, 0)));
  int red = 0;
  for (float y = loco.y - 40; y <= loco.y + 40; y += 4)
    for (float x = loco.x - 40; x <= loco.x + 40; x += 4) {
      const Color c = PixelAt(img, x, y);
      red += c.x > c.y + 0.3f && c.x > c.z + 0.3f;
    }
  EXPECT_GT(red, 20);

  // Back to the start: the rails go back to their pool and leave the batch.
  const int before = stats.world.instances + stats.world.culled;
  PlayerController::Instance()->Stop();
  for (auto& rail : PlayerController::Instance()->rails) rail->SetActive(false);
  Draw(nullptr);
  EXPECT_EQ(renderer_->Stats().world.instances + renderer_->Stats().world.culled, before - static_cast<int>(laid));
}
