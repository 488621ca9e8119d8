#pragma once
// The settings button: unfolds the sound and vibration toggles, which flip
// their switches in the audio manager and show matching pictures.

#include <string>
#include <vector>

#include "feedback/audio_manager.h"
#include "platform/ui/button.h"
#include "ui/base_ui_manager.h"

class SettingBtn : public BaseUIManager {
public:
  std::vector<std::string> soundSprites;     // 0 off, 1 on
  std::vector<std::string> vibratorSprites;  // 0 off, 1 on

  static void Reflect(eng::TypeBuilder<SettingBtn>& t);

  void Awake() override;
  void Start() override;

  void ShowChildBtn();
  void SoundSwitch();
  void VibratorSwitch();
  bool Unfolded() const { return isShow; }

private:
  eng::Button* ToggleNamed(const std::string& name) const;
  static const std::string& Pick(const std::vector<std::string>& sprites, int index);

  eng::Ref<eng::Button> sound;
  eng::Ref<eng::Button> vibrator;
  bool isShow = false;
  eng::Ref<AudioManager> audioManager;
};
