// Clicks through the event system and the pointer-over-UI test, driven by
// feeding Input and running frames.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// A 540 x 960 window (canvas scale 0.5) with a 300 x 120 button left of the
// centre carrying a price label, and a plain image right of the centre.
struct UiWorld {
  // Lays out the shared scene. At scale 0.5 the button is centred on pixel (145, 480) and measures
  // 150 x 60, and the picture is centred on (395, 480) and measures 100 x 100. The label is a
  // child of the button, so it covers the button's middle. Both listeners write to log, which lets
  // a test read off whether a click came and in which order they ran.
  UiWorld() {
    scene.SetScreenSize(540, 960);
    canvas = &MakeCanvas(scene);
    button = &MakeButton(scene, "Buy", canvas->GetTransform(), {{-250, 0}, {300, 120}});
    label = MakeElement(scene, "Price", button->GetTransform(), {{0, 0}, {200, 60}}).GetGameObject().AddComponent<Text>();
    label->SetText("120");
    picture = &MakeImage(scene, "Picture", canvas->GetTransform(), {{250, 0}, {200, 200}});
    button->AddListener([this] { log.push_back("first"); });
    button->AddListener([this] { log.push_back("second"); });
  }

  // Lifted 25 pixels above the centre to miss the label: the label ends 15 pixels above it and the
  // button 30, so the point hits the button's own image.
  Vec2 ButtonPoint() const { return ScreenCenterOf(*button->GetGameObject().GetComponent<RectTransform>()) + Vec2(0, 25); }
  Vec2 LabelPoint() const { return ScreenCenterOf(*label->GetRectTransform()); }
  Vec2 PicturePoint() const { return ScreenCenterOf(*picture->GetRectTransform()); }
  EventSystem& Events() { return scene.GetSystem<EventSystem>(); }
  // The listeners capture this and the pointers lead into this scene, so a copy would still refer
  // to the world it was copied from.
  UiWorld(const UiWorld&) = delete;
  UiWorld& operator=(const UiWorld&) = delete;

  Scene scene;
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  Text* label = nullptr;
  Image* picture = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST(UiEvents, PressAndReleaseOverTheButtonRunListenersInOrder) {
  UiWorld w;
  Press(w.scene, w.ButtonPoint());
  EXPECT_TRUE(w.log.empty());  // nothing before the release
  // Ten pixels to the right is still inside the button, so a small slide between press and release
  // does not cost the click.
  Release(w.scene, w.ButtonPoint() + Vec2(10, 0));
  EXPECT_EQ(w.log, (std::vector<std::string>{"first", "second"}));

  // The label on the button passes its press on to the button.
  w.log.clear();
  Tap(w.scene, w.LabelPoint());
  EXPECT_EQ(w.log, (std::vector<std::string>{"first", "second"}));

  w.button->RemoveAllListeners();
  w.log.clear();
  Tap(w.scene, w.ButtonPoint());
  EXPECT_TRUE(w.log.empty());
}

TEST(UiEvents, NoClickWithoutPressAndReleaseOnTheSameInteractableButton) {
  struct Case {
    const char* name;
    std::function<void(UiWorld&)> act;
  };
  // The point (270, 900) used below is empty: it lies between the button, which ends at x = 220,
  // and the picture, which begins at x = 345, and far above both.
  const Case cases[] = {
      {"released over another element", [](UiWorld& t) { Press(t.scene, t.ButtonPoint()); Release(t.scene, t.PicturePoint()); }},
      {"released over nothing", [](UiWorld& t) { Press(t.scene, t.ButtonPoint()); Release(t.scene, Vec2(270, 900)); }},
      {"pressed elsewhere, released on it", [](UiWorld& t) { Press(t.scene, Vec2(270, 900)); Release(t.scene, t.ButtonPoint()); }},
      {"not interactable", [](UiWorld& t) { t.button->SetInteractable(false); Tap(t.scene, t.ButtonPoint()); }},
      {"made non-interactable while held",
       [](UiWorld& t) { Press(t.scene, t.ButtonPoint()); t.button->SetInteractable(false); Release(t.scene, t.ButtonPoint()); }},
      {"touch cancelled",
       [](UiWorld& t) {
         Press(t.scene, t.ButtonPoint());
         t.scene.GetInput().BeginFrame();
         // No MouseUp is sent: the held press just disappears from the input, and the next frame
         // must not take that for a release.
         t.scene.GetInput().Clear();
         Frame(t.scene);
       }},
      {"covered by a later image",
       [](UiWorld& t) {
         // Created last under the same canvas, so it lies above the button, and its 200 pixels
         // cover the button entirely. It has no Button of its own, so the tap ends there.
         MakeImage(t.scene, "Cover", t.canvas->GetTransform(), {{-250, 0}, {400, 400}});
         Tap(t.scene, t.ButtonPoint());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since several cases leave the button disabled or covered.
    UiWorld w;
    c.act(w);
    EXPECT_TRUE(w.log.empty());
  }
}

TEST(UiEvents, TopmostButtonTakesTheClickAcrossSortOrders) {
  UiWorld w;
  // A second canvas made the first root, so hierarchy order puts it below;
  // its sort order lifts it above.
  Canvas& top = MakeCanvas(w.scene, "Overlay");
  top.GetTransform().SetSiblingIndex(0);
  top.SetSortOrder(5);
  // Same placement as the first button, so one tap point lies on both and only the canvas order
  // can decide.
  Button& over = MakeButton(w.scene, "Over", top.GetTransform(), {{-250, 0}, {300, 120}});
  // Writes to the same log, so the exact comparison below also proves that the covered button's
  // listeners stayed silent.
  over.AddListener([&w] { w.log.push_back("over"); });
  Tap(w.scene, w.ButtonPoint());
  EXPECT_EQ(w.log, (std::vector<std::string>{"over"}));

  // With equal sort orders hierarchy order decides: the later root is on top.
  w.log.clear();
  top.SetSortOrder(0);
  Tap(w.scene, w.ButtonPoint());
  EXPECT_EQ(w.log, (std::vector<std::string>{"first", "second"}));
}

TEST(UiEvents, ButtonTintShowsPressedAndDisabledStates) {
  UiWorld w;
  Button& button = *w.button;
  Image* image = button.TargetImage();
  // No target was set, so the button falls back on the Image of its own object. The ASSERT stops
  // the test before a wrong pointer is used.
  ASSERT_EQ(image, button.GetGameObject().GetComponent<Image>());
  // Not plain white, so a tint that replaced the colour instead of multiplying it would show.
  const Color base(1, 0.5f, 1, 1);
  image->SetColor(base);
  EXPECT_EQ(image->EffectiveColor(), base);

  Press(w.scene, w.ButtonPoint());
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image->EffectiveColor(), base * button.PressedColor());
  // Sliding off shows the button unpressed while the press is still held.
  w.scene.GetInput().BeginFrame();
  w.scene.GetInput().MouseMove(Vec2(270, 900));
  Frame(w.scene);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image->EffectiveColor(), base);
  // Ends the held press over empty space, so the disabled state below is not mixed with a press in
  // progress.
  Release(w.scene, Vec2(270, 900));

  button.SetInteractable(false);
  EXPECT_EQ(image->EffectiveColor(), base * button.DisabledColor());
  EXPECT_LT(image->EffectiveColor().w, 1.0f);
  EXPECT_EQ(w.label->Tint(), Color(1.0f));  // only the image, unless told
  button.SetDimContents(true);
  EXPECT_EQ(w.label->Tint(), button.DisabledColor());
  // The image is still tinted once: dimming the contents must not multiply it by the disabled
  // colour a second time.
  EXPECT_EQ(image->EffectiveColor(), base * button.DisabledColor());
  button.SetInteractable(true);
  EXPECT_EQ(w.label->Tint(), Color(1.0f));
  button.SetInteractable(false);
  button.SetEnabled(false);  // a switched-off button no longer dims its image or contents
  EXPECT_EQ(image->EffectiveColor(), base);
  EXPECT_EQ(w.label->Tint(), Color(1.0f));
}

TEST(UiEvents, PointerOverUiCountsOnlyVisibleHitTargetsOfScreenCanvases) {
  struct Case {
    const char* name;
    std::function<Vec2(UiWorld&)> setUp;  // returns the point to test
    bool over;
  };
  const Case cases[] = {
      {"over an image", [](UiWorld& t) { return t.PicturePoint(); }, true},
      {"over a label", [](UiWorld& t) { t.button->GetGameObject().GetComponent<Image>()->SetRaycastTarget(false); return t.LabelPoint(); }, true},
      {"over nothing", [](UiWorld&) { return Vec2(270, 900); }, false},
      {"over an element scaled to zero",
       [](UiWorld& t) { t.picture->GetTransform().SetLocalScale(Vec3(0)); return t.PicturePoint(); }, false},
      {"over an element under a zero-scaled parent",
       [](UiWorld& t) {
         // Taken before the scale collapses, so the point is where the label was visible.
         Vec2 p = t.LabelPoint();
         t.button->GetTransform().SetLocalScale(Vec3(0, 0, 0));
         return p;
       },
       false},
      {"over an inactive element", [](UiWorld& t) { t.picture->GetGameObject().SetActive(false); return t.PicturePoint(); }, false},
      {"over a disabled image", [](UiWorld& t) { t.picture->SetEnabled(false); return t.PicturePoint(); }, false},
      {"over an image that is no raycast target",
       [](UiWorld& t) { t.picture->SetRaycastTarget(false); return t.PicturePoint(); }, false},
      {"on a canvas that refuses pointer hits", [](UiWorld& t) { t.canvas->SetAcceptsPointer(false); return t.PicturePoint(); }, false},
      {"on a world-space canvas",
       [](UiWorld& t) {
         // Read while the canvas is still laid out to the screen, before the mode changes.
         Vec2 p = t.PicturePoint();
         t.canvas->SetRenderMode(RenderMode::WorldSpace);
         t.canvas->GetTransform().SetPosition(Vec3(270, 480, 0));  // same pixels, other kind of canvas
         return p;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld w;
    const Vec2 point = c.setUp(w);
    // No frame has run since the setup, so the answer has to come from the objects' current state
    // and not from a result kept from an earlier frame.
    EXPECT_EQ(w.Events().IsPointerOverUI(point), c.over);
    // The same through a touch's finger id, and through the hovering mouse.
    w.scene.GetInput().BeginFrame();
    // The finger is only fed to the input, without a scene frame, so the lookup by id has to find
    // it there at once.
    w.scene.GetInput().TouchDown(3, point);
    w.scene.GetInput().MouseMove(point);
    EXPECT_EQ(w.Events().IsPointerOverGameObject(3), c.over);
    EXPECT_EQ(w.Events().IsPointerOverGameObject(EventSystem::kMousePointerId), c.over);
    // False in every case, even where the point is over an element: an unknown id is no pointer at
    // all.
    EXPECT_FALSE(w.Events().IsPointerOverGameObject(4));  // no such finger
  }
}

TEST(UiEvents, AThrowingListenerIsRecordedAndTheOthersStillRun) {
  UiWorld w;
  w.button->RemoveAllListeners();
  w.button->AddListener([] { throw std::runtime_error("no money"); });
  // Added after the throwing listener, so "after" reaches the log only if the click goes on past
  // the exception.
  w.button->AddListener([&] { w.log.push_back("after"); });
  // Keeps the expected error out of the test output. The sink is replaced again right after the
  // tap, with no ASSERT between the two calls that could return early and leave this one in place.
  log::SetSink([](std::string_view, bool) {});
  Tap(w.scene, w.ButtonPoint());
  log::SetSink({});
  EXPECT_EQ(w.log, (std::vector<std::string>{"after"}));
  // An ASSERT, because the lines below index the first entry.
  ASSERT_EQ(w.scene.StepErrorCount(), 1);
  EXPECT_EQ(w.scene.StepErrors()[0].step, "Click");
  // Compares only the tail of the path, so the canvas's name does not matter here.
  EXPECT_TRUE(w.scene.StepErrors()[0].object.ends_with("/Buy")) << w.scene.StepErrors()[0].object;
  EXPECT_EQ(w.scene.StepErrors()[0].message, "no money");
}
