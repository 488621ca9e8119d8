#pragma once
// The sound switch and the audio sources under this manager: muting or
// unmuting them all, playing one by name. Also keeps the settings menu's
// vibration switch.

#include <string>
#include <vector>

#include "foundation/base_func_manager.h"
#include "platform/audio/audio_source.h"

class AudioManager : public BaseFuncManager {
public:
  // Gathers the active audio sources below it and applies the switch.
  void Awake() override;

  // 1 on, 0 off; read from "sound" on first use, written through at once.
  int soundSwitch();
  void setSoundSwitch(int value);
  // 1 on, 0 off; "vibrator" in the store. Changes nothing else.
  int vibratorSwitch();
  void setVibratorSwitch(int value);

  // Plays the source on the object named `name`, unless it is playing and
  // overlapping is not wanted.
  void PlaySound(const std::string& name, bool overLap, bool isLoop);

  // The game's moments (a coin credited, a good boarding, a purchase, a win
  // or a failure) each play their sound once, over any still ringing.
  // Nothing happens before the manager registry exists.
  static void PlayMoment(const std::string& name);

private:
  void Reflash();

  int _soundSwitch = -1;
  int _vibratorSwitch = -1;
  std::vector<eng::Ref<eng::AudioSource>> audioSources;
};

class SoundManagerExtensions {
public:
  static void PlayBySwitch(eng::AudioSource& audioSource, bool isLoop) {
    audioSource.SetLoop(isLoop);
    audioSource.Play();
  }
};
