#include "ui/setting_btn.h"

#include <stdexcept>

#include "foundation/func_manager.h"
#include "foundation/name_code.h"
#include "platform/core/game_object.h"

void SettingBtn::Awake() {
  BaseUIManager::Awake();
  isShow = false;
  UIToScale(eng::Vec3(0.0f), NameCode::UISettingBtn);
  if (eng::Button* own = GetGameObject().GetComponent<eng::Button>()) own->AddListener([this] { ShowChildBtn(); });
}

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
  audioManager = FuncManager::GetManager<AudioManager>();
  sound = ToggleNamed(NameCode::UISound);
  sound->TargetImage()->SetSprite(Pick(soundSprites, audioManager->soundSwitch()));
  sound->AddListener([this] { SoundSwitch(); });
  vibrator = ToggleNamed(NameCode::UIVibrator);
  vibrator->AddListener([this] { VibratorSwitch(); });
  vibrator->TargetImage()->SetSprite(Pick(vibratorSprites, audioManager->vibratorSwitch()));
}

void SettingBtn::ShowChildBtn() {
  isShow = !isShow;
  UIToScale(isShow ? eng::Vec3(1.0f) : eng::Vec3(0.0f), NameCode::UISettingBtn);
}

void SettingBtn::SoundSwitch() {
  audioManager->setSoundSwitch(1 - audioManager->soundSwitch());
  sound->TargetImage()->SetSprite(Pick(soundSprites, audioManager->soundSwitch()));
}

void SettingBtn::VibratorSwitch() {
  audioManager->setVibratorSwitch(1 - audioManager->vibratorSwitch());
  vibrator->TargetImage()->SetSprite(Pick(vibratorSprites, audioManager->vibratorSwitch()));
}
