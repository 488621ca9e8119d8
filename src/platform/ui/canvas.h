#pragma once
// The root of a UI tree. A screen canvas (ScreenSpaceOverlay) is drawn over
// the 3D view and receives pointer hits; a WorldSpace canvas lives in the 3D
// scene where its Transform puts it and is never hit.
//
// Canvas scaler, for a screen canvas (a root object): the layout is authored
// for the reference resolution R = 1080 x 1920 (portrait) and shrunk or grown
// to fit the window whole:
//   s = min(screenW / R.x, screenH / R.y)
// The canvas object then sits at (screenW/2, screenH/2, 0) with local scale
// (s, s, s), and its RectTransform (pivot at the centre) has size
// (screenW / s, screenH / s), so the root rect fills the window. World
// coordinates of screen UI are therefore screen pixels from the bottom-left,
// the same space as pointer positions: 1080x1920 gives s = 1 and a 1080x1920
// root; 540x960 gives s = 0.5 and the same root; 1920x1080 gives s = 0.5625
// and a root of 3413.3 x 1920 (the reference height, wider).
//
// Safe area: the scene's safe-area insets (pixels, scene.h) become the root
// rect's child insets (divided by s): an element pinned to an edge, or
// centred, is laid inside the part of the screen the system leaves free,
// while one stretched across an axis (a full-screen panel) still spans the
// whole screen on it. Without insets the layout is as above.
//
// The canvas lays itself out when enabled and again whenever the scene's
// screen size differs from the one it was laid out for (checked every frame by
// the CanvasSystem, before any Update). A world-space canvas is left to its
// author: its Transform and its RectTransform's size are its own.
//
// A Canvas nested inside another canvas's tree is drawn as part of the outer
// canvas; its own settings are ignored.

#include <array>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/scene.h"

namespace eng {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

template <>
struct EnumNames<RenderMode> {
  static constexpr std::array<const char*, 2> kNames = {"ScreenSpaceOverlay", "WorldSpace"};
};

class Canvas : public Component {
public:
  static void Reflect(TypeBuilder<Canvas>& t);
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  // The scaler's factor for a screen size: min(w / 1080, h / 1920).
  static float ScaleFactorFor(int screenWidth, int screenHeight);

  RenderMode GetRenderMode() const { return renderMode_; }
  // Switching to WorldSpace leaves the Transform where the screen layout put
  // it; place the canvas afterwards.
  void SetRenderMode(RenderMode mode);
  bool IsScreenSpace() const { return renderMode_ == RenderMode::ScreenSpaceOverlay; }
  // Screen canvases are drawn by ascending sort order (later on top); ties
  // go by hierarchy order.
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  // Whether pointer hits (clicks, the over-UI test) see this canvas's elements.
  bool AcceptsPointer() const { return acceptsPointer_; }
  void SetAcceptsPointer(bool on) { acceptsPointer_ = on; }

  // Not inside another canvas's tree.
  bool IsRootCanvas() const;
  // The scale factor last applied (1 for world-space canvases).
  float ScaleFactor() const { return scaleFactor_; }
  // The root rect; added when the canvas object has none.
  RectTransform& RootRect();

  // Lays a screen canvas out for the scene's current screen size.
  void Layout();
  // True when the screen size changed since the last Layout.
  bool NeedsLayout() const;

  void OnEnable() override;
  void OnDisable() override;

private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortOrder_ = 0;
  bool acceptsPointer_ = true;
  float scaleFactor_ = 1.0f;
  int laidWidth_ = 0;  // screen size of the last layout; 0 before the first
  int laidHeight_ = 0;
  Scene::Insets laidInsets_;
};

}  // namespace eng
