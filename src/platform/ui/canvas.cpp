/*
 * Fits a screen canvas to the window and registers enabled canvases with the CanvasSystem. Layout
 * records the screen size and insets it worked from, and NeedsLayout compares them with the
 * scene's current ones, which is how the system knows when to call Layout again.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace eng {

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) {
  // The smaller ratio keeps the whole reference area visible. For 720 x 1920 it is min(0.667, 1) =
  // 0.667, giving a root of 1080 x 2880.
  return std::min(static_cast<float>(screenWidth) / kReferenceWidth,
                  static_cast<float>(screenHeight) / kReferenceHeight);
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  laidWidth_ = laidHeight_ = 0;
  Layout();
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  return true;
}

RectTransform& Canvas::RootRect() {
  if (auto* rt = GetGameObject().GetComponent<RectTransform>()) return *rt;
  return *GetGameObject().AddComponent<RectTransform>();
}

bool Canvas::NeedsLayout() const {
  const Scene& scene = GetScene();
  return laidWidth_ != scene.ScreenWidth() || laidHeight_ != scene.ScreenHeight() ||
         !(laidInsets_ == scene.SafeAreaInsets());
}

void Canvas::Layout() {
  const Scene& scene = GetScene();
  // Recorded before the early return, so that world-space and nested canvases also count as laid
  // out and are not laid out again each frame.
  laidWidth_ = scene.ScreenWidth();
  laidHeight_ = scene.ScreenHeight();
  laidInsets_ = scene.SafeAreaInsets();
  if (!IsScreenSpace() || !IsRootCanvas()) {
    scaleFactor_ = 1.0f;
    return;
  }
  const float w = static_cast<float>(laidWidth_);
  const float h = static_cast<float>(laidHeight_);
  scaleFactor_ = ScaleFactorFor(laidWidth_, laidHeight_);
  Transform& t = GetTransform();
  t.SetPosition(Vec3(w * 0.5f, h * 0.5f, 0.0f));
  t.SetRotation(math::kIdentity);
  t.SetLocalScale(Vec3(scaleFactor_));
  RectTransform& rt = RootRect();
  rt.SetPivot(Vec2(0.5f));
  // Keeps every element's anchored position, so anchored elements follow the new edges.
  rt.SetSizeDelta(Vec2(w, h) / scaleFactor_);
  const Scene::Insets& in = laidInsets_;
  // Insets come in pixels while children are laid out in canvas units: at a scale of 0.5, a 40
  // pixel top inset becomes 80 units.
  rt.SetChildInsets(Vec2(in.left, in.bottom) / scaleFactor_, Vec2(in.right, in.top) / scaleFactor_);
}

void Canvas::OnEnable() {
  // The event system makes the canvas system first, so layout precedes events each frame.
  GetScene().GetSystem<EventSystem>();
  GetScene().GetSystem<CanvasSystem>().Add(*this);
  Layout();
}

void Canvas::OnDisable() {
  if (auto* system = GetScene().FindSystem<CanvasSystem>()) system->Remove(*this);
}

}  // namespace eng
