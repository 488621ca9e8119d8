#pragma once
// Small builders shared by the UI tests: a screen canvas, elements placed by
// anchors, and pointer presses fed through Input frame by frame. The bodies
// are compiled once, in platform/ui_fixture.cpp.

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

eng::Canvas& MakeCanvas(eng::Scene& scene, const std::string& name = "Canvas");
eng::RectTransform& MakeElement(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                                const Placement& p = {});
eng::Image& MakeImage(eng::Scene& scene, const std::string& name, eng::Transform& parent, const Placement& p = {});
// An image with a button on it.
eng::Button& MakeButton(eng::Scene& scene, const std::string& name, eng::Transform& parent, const Placement& p = {});

eng::Vec2 ScreenCenterOf(const eng::RectTransform& rt);

void Frame(eng::Scene& scene);
// One frame in which the primary mouse button (touch 0) goes down at p.
void Press(eng::Scene& scene, eng::Vec2 p);
// One frame in which it moves to p and comes up there.
void Release(eng::Scene& scene, eng::Vec2 p);
void Tap(eng::Scene& scene, eng::Vec2 p);

}  // namespace uitest
