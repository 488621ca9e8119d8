/*
 * Runs the settings fold-out and its toggles. Awake folds the panel and applies the stored
 * quality; Start finds the toggle buttons by object name, adds their listeners and dresses them
 * from the current values. After that each tap changes one value and then redraws its toggle, with
 * sound and vibration held by the audio manager and the quality kept in `quality_`, the prefs and
 * the scene's QualityChoice.
 */
#include "ui/setting_btn.h"

#include <stdexcept>

#include "foundation/func_manager.h"
#include "feedback/stored_switch.h"
#include "foundation/name_code.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/render/quality_choice.h"

namespace {

// The store's values, in the order the toggle steps through them.
constexpr eng::QualityMode kQualities[] = {eng::QualityMode::Auto, eng::QualityMode::High, eng::QualityMode::Low};
// Runs parallel to kQualities: one index serves both arrays, so they must change together.
const char* const kQualityLabels[] = {"Auto", "High", "Low"};

// A mode that is not listed counts as index 0, Auto.
int QualityIndex(eng::QualityMode mode) {
  for (int i = 0; i < 3; ++i)
    if (kQualities[i] == mode) return i;
  return 0;
}

}  // namespace

void SettingBtn::Awake() {
  BaseUIManager::Awake();
  isShow = false;
  UIToScale(eng::Vec3(0.0f), NameCode::UISettingBtn);
  // Read while the scene loads, so the first frame is drawn at the stored choice.
  quality_ = kQualities[ReadStoredChoice(NameCode::PreQuality, 0, 3)];
  GetScene().GetSystem<eng::QualityChoice>().mode = quality_;
  if (eng::Button* own = GetGameObject().GetComponent<eng::Button>()) own->AddListener([this] { ShowChildBtn(); });
}

// The first image with this object name decides. Null when there is none, which lets Start treat
// the quality toggle as optional.
eng::Button* SettingBtn::ToggleNamed(const std::string& name) const {
  for (const auto& image : imagelist)
    if (image && image->GetGameObject().Name() == name) return image->GetGameObject().GetComponent<eng::Button>();
  return nullptr;
}

const std::string& SettingBtn::Pick(const std::vector<std::string>& sprites, int index) {
  if (index < 0 || index >= static_cast<int>(sprites.size()))
    throw std::out_of_range("SettingBtn: no sprite for switch value " + std::to_string(index));
  return sprites[static_cast<size_t>(index)];
}

void SettingBtn::Start() {
  // Has to be fetched first, as the starting pictures are picked by its switches.
  audioManager = FuncManager::GetManager<AudioManager>();
  sound = ToggleNamed(NameCode::UISound);
  sound->TargetImage()->SetSprite(Pick(soundSprites, audioManager->soundSwitch()));
  sound->AddListener([this] { SoundSwitch(); });
  vibrator = ToggleNamed(NameCode::UIVibrator);
  vibrator->AddListener([this] { VibratorSwitch(); });
  vibrator->TargetImage()->SetSprite(Pick(vibratorSprites, audioManager->vibratorSwitch()));
  // Older panels have no quality toggle: the choice then stays as stored.
  if (eng::Button* choice = ToggleNamed(NameCode::UIQuality)) {
    choice->AddListener([this] { QualitySwitch(); });
    for (const auto& text : textlist)
      if (text && text->GetTransform().Parent() == &choice->GetTransform()) qualityLabel = text.Get();
    if (qualityLabel) qualityLabel->SetText(kQualityLabels[QualityIndex(quality_)]);
  }
}

void SettingBtn::ShowChildBtn() {
  isShow = !isShow;
  UIToScale(isShow ? eng::Vec3(1.0f) : eng::Vec3(0.0f), NameCode::UISettingBtn);
}

void SettingBtn::SoundSwitch() {
  // 1 - x swaps 0 and 1. The picture is then picked by the value read back, so it shows what the
  // manager holds.
  audioManager->setSoundSwitch(1 - audioManager->soundSwitch());
  sound->TargetImage()->SetSprite(Pick(soundSprites, audioManager->soundSwitch()));
}

void SettingBtn::VibratorSwitch() {
  audioManager->setVibratorSwitch(1 - audioManager->vibratorSwitch());
  vibrator->TargetImage()->SetSprite(Pick(vibratorSprites, audioManager->vibratorSwitch()));
}

void SettingBtn::QualitySwitch() {
  // Steps with wrap-around: Low is index 2, and (2 + 1) % 3 = 0 gives Auto.
  quality_ = kQualities[(QualityIndex(quality_) + 1) % 3];
  // The index into kQualities is saved, and Awake uses it as an index again, so reordering that
  // array would change what stored choices mean.
  eng::Prefs().SetInt(NameCode::PreQuality, QualityIndex(quality_));
  GetScene().GetSystem<eng::QualityChoice>().mode = quality_;
  if (qualityLabel) qualityLabel->SetText(kQualityLabels[QualityIndex(quality_)]);
}
