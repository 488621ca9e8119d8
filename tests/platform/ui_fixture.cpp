// The UI tests' scene builders and pointer frames (see ui_fixture.h),
// compiled once for the UI tests.

#include "ui_fixture.h"

namespace uitest {

// Builds UI objects in a scene and plays pointer input to it one frame at a time. The builders
// stack: an image is an element with an Image added, and a button is an image with a Button added,
// so a button made here has an Image on its own object. The pointer helpers open an input frame,
// feed the event and then run a scene frame, and a tap is a press followed by a release.
eng::Canvas& MakeCanvas(eng::Scene& scene, const std::string& name) {
  eng::GameObject& go = scene.CreateGameObject(name);
  go.AddComponent<eng::RectTransform>();
  return *go.AddComponent<eng::Canvas>();
}

eng::RectTransform& MakeElement(eng::Scene& scene, const std::string& name, eng::Transform& parent,
                                const Placement& p) {
  eng::GameObject& go = scene.CreateGameObject(name, &parent);
  auto* rt = go.AddComponent<eng::RectTransform>();
  rt->SetAnchors(p.anchorMin, p.anchorMax);
  rt->SetPivot(p.pivot);
  rt->SetSizeDelta(p.size);
  rt->SetAnchoredPosition(p.anchored);
  return *rt;
}

eng::Image& MakeImage(eng::Scene& scene, const std::string& name, eng::Transform& parent, const Placement& p) {
  return *MakeElement(scene, name, parent, p).GetGameObject().AddComponent<eng::Image>();
}

eng::Button& MakeButton(eng::Scene& scene, const std::string& name, eng::Transform& parent, const Placement& p) {
  return *MakeImage(scene, name, parent, p).GetGameObject().AddComponent<eng::Button>();
}

eng::Vec2 ScreenCenterOf(const eng::RectTransform& rt) { return eng::ui::ScreenRectOf(rt).Center(); }

void Frame(eng::Scene& scene) { scene.Frame(1.0f / 60.0f); }

void Press(eng::Scene& scene, eng::Vec2 p) {
  scene.GetInput().BeginFrame();
  scene.GetInput().MouseDown(0, p);
  Frame(scene);
}

void Release(eng::Scene& scene, eng::Vec2 p) {
  scene.GetInput().BeginFrame();
  // Moves first, so a release away from the press point arrives with the pointer already there.
  scene.GetInput().MouseMove(p);
  scene.GetInput().MouseUp(0, p);
  Frame(scene);
  scene.GetInput().BeginFrame();  // the Ended touch goes away
  Frame(scene);
}

void Tap(eng::Scene& scene, eng::Vec2 p) {
  Press(scene, p);
  Release(scene, p);
}

}  // namespace uitest
