// The panel base: elements gathered once (inactive ones too), bulk operations
// that skip one name, and show/hide.

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_geometry.h"
#include "ui/base_ui_manager.h"

using namespace eng;

namespace {

// Runs the panel base through an empty subclass on a small tree of images and texts. SetUp builds
// the tree with the panel on its root, and the tests then scale, colour, tween, show or hide the
// elements through the panel and read the results from the objects themselves.
class Panel : public BaseUIManager {};

class PanelTest : public ::testing::Test {
protected:
  Scene scene;
  Panel* panel = nullptr;
  GameObject* button = nullptr;
  // Filled in creation order, which the tests index: 0 is the hidden image, 1 the text below it, 2
  // the text named like the root.
  std::vector<GameObject*> others;

  void SetUp() override {
    auto& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    scene.BeginBuild();
    auto& root = scene.CreateGameObject("SettingBtn", &canvas.GetTransform());
    ui::GetOrAddRect(root);
    root.AddComponent<Image>();
    button = &root;
    auto add = [&](const char* name, bool text, GameObject& parent) -> GameObject& {
      auto& go = scene.CreateGameObject(name, &parent.GetTransform());
      ui::GetOrAddRect(go);
      if (text)
        go.AddComponent<Text>();
      else
        go.AddComponent<Image>();
      others.push_back(&go);
      return go;
    };
    auto& hidden = add("S-On-OFF", false, root);
    hidden.SetActive(false);  // inactive at creation: still gathered
    // Active itself but below an inactive parent, so gathering has to go down through hidden
    // objects as well.
    add("Label", true, hidden);
    add("SettingBtn", true, root);  // shares the excepted name: skipped too
    panel = root.AddComponent<Panel>();
    scene.EndBuild({&root});
  }
};

}  // namespace

TEST_F(PanelTest, GathersInactiveElementsAndSkipsTheExceptedName) {
  // The images are the root's own and the hidden one; the texts are the label and the one sharing
  // the root's name.
  EXPECT_EQ(panel->imagelist.size(), 2u);
  EXPECT_EQ(panel->textlist.size(), 2u);
  panel->UIToScale(Vec3(0.0f), "SettingBtn");
  EXPECT_EQ(button->GetTransform().LocalScale(), Vec3(1.0f));
  EXPECT_EQ(others[0]->GetTransform().LocalScale(), Vec3(0.0f));
  EXPECT_EQ(others[1]->GetTransform().LocalScale(), Vec3(0.0f));
  EXPECT_EQ(others[2]->GetTransform().LocalScale(), Vec3(1.0f));
  panel->UIToColor(Color(1, 0, 0, 1), "");
  EXPECT_EQ(others[1]->GetComponent<Text>()->GetColor(), Color(1, 0, 0, 1));
}

TEST_F(PanelTest, TweenedFormsRunOnRealTime) {
  // With game time stopped, a tween that ran on scaled time would never move.
  scene.GetTime().SetTimeScale(0.0f);
  panel->UIToScaleTween(Vec3(2.0f), 0.5f, "SettingBtn");
  panel->UIToColorTween(Color(0, 0, 1, 1), 0.5f, "SettingBtn");
  // Ten frames of 0.1 add up to one second, twice the tween's 0.5, so the end values are reached
  // with room for rounding.
  for (int i = 0; i < 10; ++i) scene.Frame(0.1f);
  EXPECT_EQ(others[0]->GetTransform().LocalScale(), Vec3(2.0f));
  EXPECT_EQ(others[0]->GetComponent<Image>()->GetColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(button->GetTransform().LocalScale(), Vec3(1.0f));
}

TEST_F(PanelTest, ShowAndHideTrackTheFlag) {
  panel->Show();
  EXPECT_TRUE(panel->ShowIng);
  panel->Hide();
  EXPECT_FALSE(panel->ShowIng);
  // Hide switches off the panel's own object, not only the flag.
  EXPECT_FALSE(button->ActiveSelf());
  button->SetActive(true);  // activating by other means leaves the flag
  EXPECT_FALSE(panel->ShowIng);
}
