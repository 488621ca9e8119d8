// The sound switch, the settings menu's toggles and their pictures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/register_game.h"
#include "feedback/audio_manager.h"
#include "feedback/stored_switch.h"
#include "foundation/func_manager.h"
#include "foundation/name_code.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/render/quality_choice.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_geometry.h"
#include "prefs_fixture.h"
#include "ui/setting_btn.h"

using namespace eng;

namespace {

// Assembles a small scene with a sound manager, one audio source and a settings menu, then checks
// what the menu's switches store, show and mute. Build makes the whole scene anew and runs one
// frame, while the preference store belongs to the fixture, so a second Build in the same test
// plays the part of a restarted game. Cases about damaged values write straight into the store
// before the code under test reads it. Where a test installs a log sink, it puts the empty one
// back before its captured variables go out of scope.
class Settings : public ::testing::Test {
protected:
  // Declared before the scene, so it is destroyed after it and the store outlasts the components
  // that use it.
  ScopedPrefs prefs;
  std::unique_ptr<Scene> scene;
  // Points into the current scene, as the menu pointer does; both are set again by Build, so a
  // pointer copied from them must not be used across a second Build.
  AudioSource* music = nullptr;
  SettingBtn* menu = nullptr;

  // `withQuality`: the panel also has the quality toggle with its label.
  void Build(bool withQuality = false) {
    RegisterAllComponents();  // the registry names the managers
    // On a rebuild the new scene is constructed first, then the assignment destroys the old one
    // with all its objects.
    scene = std::make_unique<Scene>();
    scene->BeginBuild();
    auto& managers = scene->CreateGameObject("Managers");
    managers.AddComponent<FuncManager>();
    auto& audio = scene->CreateGameObject("Audio", &managers.GetTransform());
    audio.AddComponent<AudioManager>();
    auto& src = scene->CreateGameObject("engine", &audio.GetTransform());
    music = src.AddComponent<AudioSource>();
    // Keeps the source from starting by itself, so that playback seen in a test comes from
    // PlaySound.
    music->SetPlayOnAwake(false);
    auto& canvas = scene->CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& root = scene->CreateGameObject(NameCode::UISettingBtn, &canvas.GetTransform());
    ui::GetOrAddRect(root);
    root.AddComponent<Image>();
    root.AddComponent<Button>();
    for (const char* name : {NameCode::UISound, NameCode::UIVibrator}) {
      auto& toggle = scene->CreateGameObject(name, &root.GetTransform());
      ui::GetOrAddRect(toggle);
      toggle.AddComponent<Image>();
      toggle.AddComponent<Button>();
    }
    if (withQuality) {
      auto& toggle = scene->CreateGameObject(NameCode::UIQuality, &root.GetTransform());
      ui::GetOrAddRect(toggle);
      toggle.AddComponent<Image>();
      toggle.AddComponent<Button>();
      auto& label = scene->CreateGameObject("QualityLabel", &toggle.GetTransform());
      ui::GetOrAddRect(label);
      label.AddComponent<Text>();
    }
    menu = root.AddComponent<SettingBtn>();
    // Index 0 is the picture for off and index 1 the one for on, the same numbers the switches
    // store. They are set before EndBuild, so they are in place for the first frame.
    menu->soundSprites = {"sound_off", "sound_on"};
    menu->vibratorSprites = {"vib_off", "vib_on"};
    scene->EndBuild({&managers, &canvas});
    // One frame of zero length lets the menu settle before a test looks, without moving the clock.
    scene->Frame(0.0f);
  }
  // Looks below the current menu on each call, so it stays right after a rebuild. The quality
  // toggle is there only after Build(true).
  GameObject& Toggle(const char* name) { return menu->GetTransform().Find(name)->GetGameObject(); }
};

}  // namespace

TEST_F(Settings, FirstStartShowsBothOnAndFoldsTheToggles) {
  Build();
  EXPECT_EQ(Toggle(NameCode::UISound).GetComponent<Image>()->Sprite(), "sound_on");
  EXPECT_EQ(Toggle(NameCode::UIVibrator).GetComponent<Image>()->Sprite(), "vib_on");
  EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
  // Folding is seen as a scale of zero, not as an inactive object; each ShowChildBtn call flips
  // between zero and one.
  EXPECT_EQ(Toggle(NameCode::UISound).GetTransform().LocalScale(), Vec3(0.0f));
  menu->ShowChildBtn();
  EXPECT_EQ(Toggle(NameCode::UISound).GetTransform().LocalScale(), Vec3(1.0f));
  menu->ShowChildBtn();
  EXPECT_EQ(Toggle(NameCode::UIVibrator).GetTransform().LocalScale(), Vec3(0.0f));
  EXPECT_EQ(menu->GetTransform().LocalScale(), Vec3(1.0f));  // the settings button itself stays
}

// The source is muted by volume zero, and the second Build has to reach the same state from the
// stored zeros alone.
TEST_F(Settings, SoundOffPersistsAndMutesAfterARestart) {
  Build();
  menu->SoundSwitch();  // possible through code even while folded
  EXPECT_EQ(prefs->GetInt(NameCode::PreSound), 0);
  EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
  EXPECT_EQ(Toggle(NameCode::UISound).GetComponent<Image>()->Sprite(), "sound_off");
  menu->VibratorSwitch();
  EXPECT_EQ(prefs->GetInt(NameCode::PreVibrator), 0);
  Build();  // the game again, same store
  EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
  EXPECT_EQ(Toggle(NameCode::UISound).GetComponent<Image>()->Sprite(), "sound_off");
  EXPECT_EQ(Toggle(NameCode::UIVibrator).GetComponent<Image>()->Sprite(), "vib_off");
}

TEST_F(Settings, StoredSwitchesOutsideZeroAndOneReadAsTheirDefaultAndAreWrittenBack) {
  // Integers out of range on both sides, then the wrong type: the float 1.0 is refused although it
  // equals a valid value.
  const std::function<void(PreferenceStore&, const char*)> kDamaged[] = {
      [](PreferenceStore& p, const char* key) { p.SetInt(key, 2); },
      [](PreferenceStore& p, const char* key) { p.SetInt(key, -1); },
      [](PreferenceStore& p, const char* key) { p.SetInt(key, 7); },
      [](PreferenceStore& p, const char* key) { p.SetFloat(key, 1.0f); },
      [](PreferenceStore& p, const char* key) { p.SetString(key, "on"); },
  };
  // With five kinds of damage for each of three keys this makes 15 passes. A pass leaves the key
  // repaired to the integer 1, and the next one damages it again.
  for (const char* key : {NameCode::PreSound, NameCode::PreVibrator, "VibratorEnable"})
    for (const auto& damage : kDamaged) {
      damage(*prefs, key);
      std::vector<std::string> errors;
      log::SetSink([&](std::string_view l, bool error) {
        if (error) errors.emplace_back(l);
      });
      EXPECT_EQ(ReadStoredSwitch(key, 1), 1) << key;
      // The sink refers to this pass's error list, so it has to go before the list does.
      log::SetSink({});
      EXPECT_EQ(errors.size(), 1u) << key;
      EXPECT_EQ(prefs->GetEntry(key)->type, PrefType::Int) << key;
      EXPECT_EQ(prefs->GetInt(key), 1) << key;
    }
  // A valid 0 must survive a default of 1; otherwise a player's "off" would be lost on reading.
  prefs->SetInt(NameCode::PreSound, 0);
  EXPECT_EQ(ReadStoredSwitch(NameCode::PreSound, 1), 0);
}

TEST_F(Settings, ADamagedSoundSwitchStillShowsTheMenu) {
  // Stored before Build, because the menu takes its first picture from the store.
  prefs->SetInt(NameCode::PreSound, 2);
  log::SetSink([](std::string_view, bool) {});
  Build();
  log::SetSink({});
  EXPECT_EQ(Toggle(NameCode::UISound).GetComponent<Image>()->Sprite(), "sound_on");
  EXPECT_EQ(scene->StepErrorCount(), 0);
}

// The second argument decides what happens to a sound already playing: false leaves its position
// alone, true starts it over. The third sets looping.
TEST_F(Settings, PlaySoundRestartsOnlyWhenOverlapping) {
  Build();
  auto* audio = FuncManager::GetManager<AudioManager>();
  audio->PlaySound("engine", false, true);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->Loop());
  // Moves playback off zero; without this the last check could not find a smaller position.
  scene->Frame(0.3f);
  const float t = music->PlaybackTime();
  audio->PlaySound("engine", false, false);
  EXPECT_FLOAT_EQ(music->PlaybackTime(), t);
  audio->PlaySound("engine", true, false);
  EXPECT_LT(music->PlaybackTime(), t);
}

TEST_F(Settings, TheQualityChoiceStepsAutoHighLowIsStoredAndReachesTheFrameLoop) {
  Build(true);
  // Both helpers look things up when called, so they also serve after the rebuilds below.
  auto label = [&] { return Toggle(NameCode::UIQuality).GetTransform().Find("QualityLabel")->GetGameObject().GetComponent<Text>()->GetText(); };
  auto chosen = [&] { return scene->GetSystem<QualityChoice>().mode; };
  EXPECT_EQ(label(), "Auto");
  EXPECT_EQ(chosen(), QualityMode::Auto);
  EXPECT_FALSE(prefs->GetEntry(NameCode::PreQuality)) << "nothing stored until the player chooses";
  struct Step {
    const char* label;
    QualityMode mode;
    int stored;
  };
  // The stored number runs 0, 1, 2, 0, 1. The fourth step ends on High, so the restart below has a
  // choice to restore that differs from the default.
  for (const Step& step : {Step{"High", QualityMode::High, 1}, Step{"Low", QualityMode::Low, 2},
                           Step{"Auto", QualityMode::Auto, 0}, Step{"High", QualityMode::High, 1}}) {
    menu->QualitySwitch();
    EXPECT_EQ(label(), step.label);
    EXPECT_EQ(chosen(), step.mode) << step.label;
    EXPECT_EQ(prefs->GetInt(NameCode::PreQuality), step.stored) << step.label;
  }
  Build(true);  // the game again, same store: the choice holds from the first frame
  EXPECT_EQ(label(), "High");
  EXPECT_EQ(chosen(), QualityMode::High);
  // A panel without the toggle still hands the stored choice on.
  Build(false);
  EXPECT_EQ(chosen(), QualityMode::High);
}

TEST_F(Settings, ADamagedQualityChoiceReadsAsAutoAndIsWrittenBack) {
  // The value just past the top of the range, one below it and one far outside.
  for (int damaged : {3, -1, 99}) {
    prefs->SetInt(NameCode::PreQuality, damaged);
    std::vector<std::string> errors;
    log::SetSink([&](std::string_view l, bool error) {
      if (error) errors.emplace_back(l);
    });
    Build(true);
    log::SetSink({});
    EXPECT_EQ(scene->GetSystem<QualityChoice>().mode, QualityMode::Auto) << damaged;
    EXPECT_EQ(prefs->GetInt(NameCode::PreQuality), 0) << damaged;
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u) << damaged;
    EXPECT_NE(errors[0].find("not 0 to 2"), std::string::npos) << errors[0];
    EXPECT_EQ(scene->StepErrorCount(), 0);
  }
}
