// A HUD authored as scene data: the UI components load by name, authored
// anchored positions land relative to the laid-out canvas, and the loaded
// button clicks.

#include <gtest/gtest.h>

#include <string>

#include "platform/data/scene_loader.h"
#include "platform/ui/register_ui.h"
#include "scene_text.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// Loads a HUD from JSON text and checks that components, fields and placement come out as
// authored, then clicks its button through the event system. The UI component types are registered
// before each test, because the loader looks them up by the names in the text. Two tests load this
// same document into scenes of their own at different screen sizes, and the last feeds a small
// faulty one and expects the load to throw.
const char* kHud = R"({ "objects": [
  { "name": "UI", "layer": "UI", "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortOrder": 2 } ],
    "children": [
      { "name": "TopBar", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "sizeDelta": [0, 160], "anchoredPosition": [0, -20] },
          { "type": "Image", "sprite": "bar", "color": [0, 0, 0, 0.5], "raycastTarget": false } ],
        "children": [
          { "name": "CoinCount", "components": [
              { "type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                "sizeDelta": [300, 80], "anchoredPosition": [-40, 0] },
              { "type": "Text", "text": "0", "fontSize": 64, "alignment": "MiddleRight", "bold": true } ] } ] },
      { "name": "Gauge", "components": [
          { "type": "RectTransform", "sizeDelta": [600, 40], "anchoredPosition": [0, 300] },
          { "type": "Image", "sprite": "gauge", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.25 } ] },
      { "name": "CompletedPanel", "active": false, "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "sizeDelta": [200, 100], "anchoredPosition": [50, 60] },
          { "type": "Image" } ] },
      { "name": "NextLevel", "components": [
          { "type": "RectTransform", "sizeDelta": [400, 140], "anchoredPosition": [0, -500] },
          { "type": "Image", "sprite": "button" },
          { "type": "Button", "interactable": true, "targetImage": { "ref": "UI/NextLevel" },
            "pressedColor": [0.5, 0.5, 0.5, 1] } ] } ] } ] })";

class UiLoader : public ::testing::Test {
protected:
  // Runs before every test, so in one test process the registration is repeated and has to
  // tolerate that.
  void SetUp() override { RegisterUiComponents(); }
};

}  // namespace

TEST_F(UiLoader, HudLoadsWithAuthoredFieldsAndPlacement) {
  Scene scene;
  // Half the size at which the scale is 1, so canvas units and pixels differ and a mix-up of the
  // two shows.
  scene.SetScreenSize(540, 960);
  // No frame runs after this, so the scale and the rects checked below have to be right as soon as
  // loading returns.
  LoadSceneText(scene, kHud, "hud.json");
  GameObject& ui = *scene.Find("UI");
  const auto* canvas = ui.GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetRenderMode(), RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->SortOrder(), 2);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);

  const auto* count = scene.Find("UI/TopBar/CoinCount")->GetComponent<Text>();
  EXPECT_EQ(count->GetText(), "0");
  EXPECT_EQ(count->Alignment(), TextAnchor::MiddleRight);
  EXPECT_EQ(count->AlignmentFraction(), Vec2(1.0f, 0.5f));
  EXPECT_TRUE(count->Bold());
  EXPECT_FLOAT_EQ(count->FontSize(), 64.0f);
  // 20 units below the top, 40 in from the right edge, at scale 0.5.
  const UiRect countRect = ui::ScreenRectOf(*count->GetRectTransform());
  // The bar spans the full width, so its right end is at 540 and 40 units in is 520. Its top is at
  // 950, and half of its 160 units is 40 pixels, which puts the text's centre at 910.
  EXPECT_NEAR(countRect.Max().x, 540.0f - 20.0f, 0.01f);
  EXPECT_NEAR(countRect.Center().y, 960.0f - 10.0f - 40.0f, 0.01f);

  const auto* gauge = scene.Find("UI/Gauge")->GetComponent<Image>();
  EXPECT_EQ(gauge->Sprite(), "gauge");
  EXPECT_EQ(gauge->GetFillMethod(), FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.25f);
  EXPECT_FALSE(scene.Find("UI/TopBar")->GetComponent<Image>()->RaycastTarget());

  // An inactive panel already sits where it was authored.
  const auto* panel = scene.Find("UI/CompletedPanel")->GetComponent<RectTransform>();
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(50, 60));
  // Anchored and pivoted at the bottom-left, so (50, 60) units become (25, 30) pixels at scale
  // 0.5.
  EXPECT_EQ(ui::ScreenRectOf(*panel).min, Vec2(25, 30));
}

TEST_F(UiLoader, LoadedButtonClicksAndTints) {
  Scene scene;
  LoadSceneText(scene, kHud, "hud.json");
  auto* next = scene.Find("UI/NextLevel")->GetComponent<Button>();
  int clicks = 0;
  next->AddListener([&] { ++clicks; });
  const Vec2 at = ScreenCenterOf(*next->GetGameObject().GetComponent<RectTransform>());
  // No screen size is set here, and the expected point fits a 1080 x 1920 screen at scale 1: the
  // centre (540, 960) less 500 units.
  EXPECT_EQ(at, Vec2(540, 960 - 500));
  Press(scene, at);
  // The HUD gives this image no colour, so the pressed colour comes through unchanged.
  EXPECT_EQ(next->TargetImage()->EffectiveColor(), Color(0.5f, 0.5f, 0.5f, 1));
  Release(scene, at);
  EXPECT_EQ(clicks, 1);
  // Asks about a point, so it holds although the press is over.
  EXPECT_TRUE(scene.GetSystem<EventSystem>().IsPointerOverUI(at));
}

TEST_F(UiLoader, UnknownEnumNameIsRefusedWithItsPlace) {
  Scene scene;
  const std::string doc = R"({ "objects": [ { "name": "UI", "components": [
      { "type": "Canvas", "renderMode": "Overlay" } ] } ] })";
  try {
    LoadSceneText(scene, doc, "hud.json");
    // Reached only if loading returns normally. An exception of another type is not caught below
    // and fails the test as well.
    FAIL() << "an unknown render mode loaded";
  } catch (const SceneLoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("renderMode"), std::string::npos) << what;
    // The quotes are part of the search, so a message that merely listed ScreenSpaceOverlay would
    // not match.
    EXPECT_NE(what.find("\"Overlay\""), std::string::npos) << what;
  }
}
