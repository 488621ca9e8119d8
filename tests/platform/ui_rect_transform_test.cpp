// Anchored position against local position under anchors and pivots, and a
// world-space move seen as an anchored position.

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

struct AnchorCase {
  const char* name;
  Vec2 parentPivot;
  Placement child;
  Vec2 local;  // expected localPosition.xy
  Vec2 size;   // expected rect size
};

}  // namespace

TEST(UiRectTransform, AnchoredPositionMapsToLocalPosition) {
  // Parent: a 400 x 200 rect at the canvas centre.
  const AnchorCase cases[] = {
      {"centre anchor", {0.5f, 0.5f}, {{10, 20}, {50, 50}}, {10, 20}, {50, 50}},
      {"bottom-left anchor", {0.5f, 0.5f}, {{10, 20}, {50, 50}, {0, 0}, {0, 0}}, {-190, -80}, {50, 50}},
      {"top-right anchor and pivot", {0.5f, 0.5f}, {{-5, -5}, {50, 50}, {1, 1}, {1, 1}, {1, 1}}, {195, 95}, {50, 50}},
      {"parent pivot bottom-left", {0.0f, 0.0f}, {{0, 0}, {50, 50}}, {200, 100}, {50, 50}},
      {"full stretch with margins", {0.5f, 0.5f}, {{0, 0}, {-20, -20}, {0, 0}, {1, 1}}, {0, 0}, {380, 180}},
      // Stretched along the top: the reference point is on the top edge at the pivot's x fraction.
      {"top stretch, pivot top-left", {0.5f, 0.5f}, {{3, 0}, {-10, 40}, {0, 1}, {1, 1}, {0, 1}}, {-197, 100}, {390, 40}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Canvas& canvas = MakeCanvas(scene);
    RectTransform& parent = MakeElement(scene, "parent", canvas.GetTransform(), {{0, 0}, {400, 200}, {0.5f, 0.5f}, {0.5f, 0.5f}, c.parentPivot});
    RectTransform& child = MakeElement(scene, "child", parent.GetTransform(), c.child);

    ExpectVec(Vec2(child.GetTransform().LocalPosition()), c.local);
    ExpectVec(child.Size(), c.size);
    ExpectVec(child.AnchoredPosition(), c.child.anchored);
    ExpectVec(child.Rect().min, -c.child.pivot * c.size);

    // And back: moving the transform is a move of the anchored position.
    child.GetTransform().SetLocalPosition(Vec3(c.local + Vec2(7, -3), 4));
    ExpectVec(child.AnchoredPosition(), c.child.anchored + Vec2(7, -3));
    EXPECT_FLOAT_EQ(child.AnchoredPosition3D().z, 4.0f);
  }
}

TEST(UiRectTransform, GeometryChangesKeepAnchoredPositions) {
  Scene scene;
  Canvas& canvas = MakeCanvas(scene);
  RectTransform& panel = MakeElement(scene, "panel", canvas.GetTransform(), {{0, 0}, {400, 200}});
  RectTransform& child = MakeElement(scene, "child", panel.GetTransform(), {{10, 10}, {20, 20}, {1, 1}, {1, 1}});
  ExpectVec(Vec2(child.GetTransform().LocalPosition()), Vec2(210, 110));

  // A wider parent moves the right-anchored child with its edge.
  panel.SetSizeDelta(Vec2(600, 200));
  ExpectVec(child.AnchoredPosition(), Vec2(10, 10));
  ExpectVec(Vec2(child.GetTransform().LocalPosition()), Vec2(310, 110));

  // New anchors keep the anchored position and move the element instead.
  child.SetAnchors(Vec2(0, 0), Vec2(0, 0));
  ExpectVec(child.AnchoredPosition(), Vec2(10, 10));
  ExpectVec(Vec2(child.GetTransform().LocalPosition()), Vec2(-290, -90));

  // The 3D form writes z as well.
  child.SetAnchoredPosition3D(Vec3(1, 2, 3));
  EXPECT_EQ(child.GetTransform().LocalPosition(), Vec3(-299, -98, 3));
}

TEST(UiRectTransform, WorldSpaceMoveIsSeenAsAnchoredPosition) {
  // At 540 x 960 one canvas unit is half a pixel, so a mistake in the scale shows.
  Scene scene;
  scene.SetScreenSize(540, 960);
  Canvas& canvas = MakeCanvas(scene);
  Transform& root = canvas.GetTransform();
  RectTransform& icon = MakeElement(scene, "CoinIcon", root, {{80, -60}, {64, 64}, {0, 1}, {0, 1}});
  RectTransform& coin = MakeElement(scene, "coin", root, {{0, 0}, {48, 48}});

  // Placing the coin over a screen point with the canvas formula
  // ((p - screen/2) / screen * rootSize) puts it on that pixel.
  const Vec2 screen(540, 960);
  const Vec2 point(135, 720);
  coin.SetAnchoredPosition((point - screen * 0.5f) / screen * canvas.RootRect().Size());
  ExpectVec(Vec2(coin.GetTransform().Position()), point);

  // Flying it to the icon in world space lands it on the icon's canvas place.
  coin.GetTransform().SetPosition(icon.GetTransform().Position());
  const Vec2 iconOnCanvas = Vec2(ui::WorldToCanvasLocal(canvas, icon.GetTransform().Position()));
  ExpectVec(coin.AnchoredPosition(), iconOnCanvas);
  ExpectVec(iconOnCanvas, Vec2(-540 + 80, 960 - 60));
  ExpectVec(ScreenCenterOf(coin), ScreenCenterOf(icon));
}

TEST(UiRectTransform, WorldCornersFollowScaleAndRotation) {
  Scene scene;
  Canvas& canvas = MakeCanvas(scene);
  RectTransform& e = MakeElement(scene, "e", canvas.GetTransform(), {{0, 0}, {100, 50}});
  e.GetTransform().SetLocalScale(Vec3(2, 1, 1));
  auto c = e.GetWorldCorners();
  EXPECT_EQ(c[0], Vec3(540 - 100, 960 - 25, 0));  // bottom-left
  EXPECT_EQ(c[2], Vec3(540 + 100, 960 + 25, 0));  // top-right

  // A quarter turn: the point just right of the unturned rect's narrow edge is now outside.
  e.GetTransform().SetLocalScale(Vec3(1));
  e.GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));
  EXPECT_TRUE(ui::ContainsScreenPoint(e, Vec2(540, 960 + 45)));
  EXPECT_FALSE(ui::ContainsScreenPoint(e, Vec2(540 + 45, 960)));

  e.GetTransform().SetLocalScale(Vec3(0));
  EXPECT_FALSE(ui::ContainsScreenPoint(e, Vec2(540, 960)));
  EXPECT_TRUE(ui::ScreenRectOf(e).Degenerate());
}
