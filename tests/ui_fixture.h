#pragma once
// Small builders shared by the UI tests: a screen canvas, elements placed by
// anchors, and pointer presses fed through Input frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "expect_vec.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_geometry.h"

namespace uitest {

// Layout in canvas units: a thousandth of a unit is as close as it gets.
inline void ExpectVec(eng::Vec2 actual, eng::Vec2 expected, float tolerance = 1e-3f) {
  ::ExpectVec(actual, expected, tolerance);
}

struct Placement {
  eng::Vec2 anchored{0.0f};
  eng::Vec2 size{100.0f};
  eng::Vec2 anchorMin{0.5f};
  eng::Vec2 anchorMax{0.5f};
  eng::Vec2 pivot{0.5f};
};

inline eng::Canvas& MakeCanvas(eng::Scene& scene, const std::string& name = "Canvas") {
  eng::GameObject& go = scene.CreateGameObject(name);
  go.AddComponent<eng::RectTransform>();
  return *go.AddComponent<eng::Canvas>();
}

inline eng::RectTransform& MakeElement(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                                       const Placement& p = {}) {
  eng::GameObject& go = scene.CreateGameObject(name, &parent);
  auto* rt = go.AddComponent<eng::RectTransform>();
  rt->SetAnchors(p.anchorMin, p.anchorMax);
  rt->SetPivot(p.pivot);
  rt->SetSizeDelta(p.size);
  rt->SetAnchoredPosition(p.anchored);
  return *rt;
}

inline eng::Image& MakeImage(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                             const Placement& p = {}) {
  return *MakeElement(scene, name, parent, p).GetGameObject().AddComponent<eng::Image>();
}

// An image with a button on it.
inline eng::Button& MakeButton(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                               const Placement& p = {}) {
  return *MakeImage(scene, name, parent, p).GetGameObject().AddComponent<eng::Button>();
}

inline eng::Vec2 ScreenCenterOf(const eng::RectTransform& rt) { return eng::ui::ScreenRectOf(rt).Center(); }

inline void Frame(eng::Scene& scene) { scene.Frame(1.0f / 60.0f); }

// One frame in which the primary mouse button (touch 0) goes down at p.
inline void Press(eng::Scene& scene, eng::Vec2 p) {
  scene.GetInput().BeginFrame();
  scene.GetInput().MouseDown(0, p);
  Frame(scene);
}

// One frame in which it moves to p and comes up there.
inline void Release(eng::Scene& scene, eng::Vec2 p) {
  scene.GetInput().BeginFrame();
  scene.GetInput().MouseMove(p);
  scene.GetInput().MouseUp(0, p);
  Frame(scene);
  scene.GetInput().BeginFrame();  // the Ended touch goes away
  Frame(scene);
}

inline void Tap(eng::Scene& scene, eng::Vec2 p) {
  Press(scene, p);
  Release(scene, p);
}

}  // namespace uitest
