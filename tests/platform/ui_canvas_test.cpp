// Canvas scaling to the window and re-layout when the screen size changes.

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

struct ScreenCase {
  int width;
  int height;
  float scale;
  Vec2 rootSize;
};

}  // namespace

TEST(UiCanvas, ScreenCanvasFillsTheWindowInPixels) {
  const ScreenCase cases[] = {
      {1080, 1920, 1.0f, {1080.0f, 1920.0f}},
      {540, 960, 0.5f, {1080.0f, 1920.0f}},
      {1920, 1080, 0.5625f, {3413.333f, 1920.0f}},  // landscape: the height limits
      {1440, 1920, 1.0f, {1440.0f, 1920.0f}},       // wider than the reference
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Scene scene;
    scene.SetScreenSize(c.width, c.height);
    Canvas& canvas = MakeCanvas(scene);
    const Vec2 screen(static_cast<float>(c.width), static_cast<float>(c.height));

    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(c.width, c.height), c.scale);
    ExpectVec(Vec2(canvas.GetTransform().Position()), screen * 0.5f);
    ExpectVec(canvas.RootRect().Size(), c.rootSize, 0.01f);

    // The root covers the screen exactly, in pixels from the bottom-left.
    const UiRect root = ui::ScreenRectOf(canvas.RootRect());
    ExpectVec(root.min, Vec2(0.0f), 0.01f);
    ExpectVec(root.Max(), screen, 0.01f);

    // A 100-unit square pinned into the top-right corner ends at the corner
    // and measures 100 * s pixels.
    RectTransform& corner = MakeElement(scene, "corner", canvas.GetTransform(), {{0, 0}, {100, 100}, {1, 1}, {1, 1}, {1, 1}});
    const UiRect r = ui::ScreenRectOf(corner);
    ExpectVec(r.Max(), screen, 0.01f);
    ExpectVec(r.size, Vec2(100.0f * c.scale), 0.01f);
  }
}

TEST(UiCanvas, ResizingTheScreenRelaysAnchoredElementsAtTheNextFrame) {
  Scene scene;
  Canvas& canvas = MakeCanvas(scene);
  Transform& root = canvas.GetTransform();
  // A label 100 units below the top centre, a bar stretched across the top,
  // and a button pinned to the bar's right end.
  RectTransform& title = MakeElement(scene, "title", root, {{0, -100}, {400, 80}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}});
  RectTransform& bar = MakeElement(scene, "bar", root, {{0, 0}, {0, 200}, {0, 1}, {1, 1}, {0.5f, 1}});
  RectTransform& end = MakeElement(scene, "end", bar.GetTransform(), {{-10, 0}, {50, 50}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}});
  Frame(scene);

  scene.SetScreenSize(1920, 1080);
  ExpectVec(ui::ScreenRectOf(canvas.RootRect()).Max(), Vec2(1080, 1920), 0.01f);  // not before the frame
  Frame(scene);

  const float s = 0.5625f;
  ExpectVec(title.AnchoredPosition(), Vec2(0, -100));
  ExpectVec(bar.AnchoredPosition(), Vec2(0, 0));
  ExpectVec(end.AnchoredPosition(), Vec2(-10, 0));
  // Top edge of the title 100 units (56.25 px) below the new top, centred.
  const UiRect t = ui::ScreenRectOf(title);
  EXPECT_NEAR(t.Max().y, 1080.0f - 100.0f * s, 0.01f);
  EXPECT_NEAR(t.Center().x, 960.0f, 0.01f);
  // The bar spans the new width; the button follows its right end.
  const UiRect b = ui::ScreenRectOf(bar);
  EXPECT_NEAR(b.min.x, 0.0f, 0.01f);
  EXPECT_NEAR(b.Max().x, 1920.0f, 0.01f);
  EXPECT_NEAR(ui::ScreenRectOf(end).Max().x, 1920.0f - 10.0f * s, 0.01f);
}

// Safe-area insets move what is pinned to an edge (or centred) inwards by
// the inset in pixels, at any scale; what stretches across an axis still
// spans the whole screen on it; clearing them lays out as before.
TEST(UiCanvas, SafeAreaInsetsKeepPinnedElementsInsideAndLeaveFullPanels) {
  struct Case {
    const char* name;
    Placement placement;
    Vec2 shiftMin;  // pixels the lower-left corner moves
    Vec2 shiftMax;  // pixels the upper-right corner moves
  };
  // Insets of left 30, bottom 102, right 0, top 132 pixels.
  const Case cases[] = {
      {"top label", {{0, -44}, {520, 96}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}}, {15, -132}, {15, -132}},
      {"top-left button", {{36, -40}, {104, 104}, {0, 1}, {0, 1}, {0.5f, 0.5f}}, {30, -132}, {30, -132}},
      {"bottom bar", {{0, 56}, {-60, 330}, {0, 0}, {1, 0}, {0.5f, 0}}, {0, 102}, {0, 102}},
      {"middle hint", {{0, 330}, {600, 400}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, {15, -15}, {15, -15}},
      {"full panel", {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {0.5f, 0.5f}}, {0, 0}, {0, 0}},
      // Stretched between 10% and 90% of the width: shrinks into the free part.
      {"part of the width", {{0, 0}, {0, 50}, {0.1f, 0.5f}, {0.9f, 0.5f}, {0.5f, 0.5f}}, {27, -15}, {3, -15}},
  };
  for (const float scale : {1.0f, 0.5f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      Scene scene;
      scene.SetScreenSize(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale));
      Canvas& canvas = MakeCanvas(scene);
      RectTransform& e = MakeElement(scene, c.name, canvas.GetTransform(), c.placement);
      Frame(scene);
      const UiRect before = ui::ScreenRectOf(e);

      scene.SetSafeAreaInsets({30 * scale, 102 * scale, 0, 132 * scale});
      Frame(scene);
      const UiRect inside = ui::ScreenRectOf(e);
      ExpectVec(inside.min - before.min, c.shiftMin * scale, 0.02f);
      ExpectVec(inside.Max() - before.Max(), c.shiftMax * scale, 0.02f);
      ExpectVec(e.AnchoredPosition(), c.placement.anchored, 0.01f);

      scene.SetSafeAreaInsets({});
      Frame(scene);
      ExpectVec(ui::ScreenRectOf(e).min, before.min, 0.02f);
      ExpectVec(ui::ScreenRectOf(e).Max(), before.Max(), 0.02f);
    }
  }
}

TEST(UiCanvas, WorldSpaceCanvasKeepsItsAuthoredPlacement) {
  Scene scene;
  scene.SetScreenSize(540, 960);
  GameObject& go = scene.CreateGameObject("label canvas");
  auto* rt = go.AddComponent<RectTransform>();
  auto* canvas = go.AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::WorldSpace);
  go.GetTransform().SetPosition(Vec3(3, 2, 10));
  go.GetTransform().SetLocalScale(Vec3(0.01f));
  rt->SetSizeDelta(Vec2(200, 50));
  Frame(scene);
  scene.SetScreenSize(1080, 1920);
  Frame(scene);
  EXPECT_EQ(go.GetTransform().Position(), Vec3(3, 2, 10));
  EXPECT_EQ(go.GetTransform().LocalScale(), Vec3(0.01f));
  ExpectVec(rt->Size(), Vec2(200, 50));
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}
