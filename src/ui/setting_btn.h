#pragma once
// The settings button: unfolds the sound and vibration toggles, which flip
// their switches in the audio manager and show matching pictures, and the
// render quality choice (when the panel has one), which steps Auto -> High
// -> Low, is stored under "quality" and is handed to the frame loop through
// the scene's QualityChoice.

#include <string>
#include <vector>

#include "feedback/audio_manager.h"
#include "platform/render/quality_governor.h"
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
  void QualitySwitch();
  eng::QualityMode Quality() const { return quality_; }
  bool Unfolded() const { return isShow; }

private:
  eng::Button* ToggleNamed(const std::string& name) const;
  static const std::string& Pick(const std::vector<std::string>& sprites, int index);

  eng::Ref<eng::Button> sound;
  eng::Ref<eng::Button> vibrator;
  eng::Ref<eng::Text> qualityLabel;
  eng::QualityMode quality_ = eng::QualityMode::Auto;
  bool isShow = false;
  eng::Ref<AudioManager> audioManager;
};
