/*
 * Plays sounds by name and keeps the sound and vibration switches. Awake gathers the audio sources
 * under this object, PlaySound picks one by its object's name, and PlayMoment finds the manager
 * for callers that hold no reference to it. Both switches are cached after the first read from the
 * preferences.
 */
#include "feedback/audio_manager.h"

#include "foundation/func_manager.h"
#include "foundation/name_code.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"

void AudioManager::Awake() {
  audioSources.clear();
  for (eng::AudioSource* s : GetGameObject().GetComponentsInChildren<eng::AudioSource>()) audioSources.emplace_back(s);
  Reflash();
}

int AudioManager::soundSwitch() {
  // -1 means not read yet; with nothing stored the switch defaults to 1.
  if (_soundSwitch == -1) _soundSwitch = eng::Prefs().GetInt(NameCode::PreSound, 1);
  return _soundSwitch;
}

void AudioManager::setSoundSwitch(int value) {
  _soundSwitch = value;
  eng::Prefs().SetInt(NameCode::PreSound, value);
  Reflash();
}

int AudioManager::vibratorSwitch() {
  if (_vibratorSwitch == -1) _vibratorSwitch = eng::Prefs().GetInt(NameCode::PreVibrator, 1);
  return _vibratorSwitch;
}

void AudioManager::setVibratorSwitch(int value) {
  _vibratorSwitch = value;
  eng::Prefs().SetInt(NameCode::PreVibrator, value);
}

void AudioManager::Reflash() {
  // The switch value doubles as the volume: 0 silences the sources, 1 is full volume.
  const float volume = static_cast<float>(soundSwitch());
  for (auto& source : audioSources)
    if (source) source->SetVolume(volume);
}

void AudioManager::PlaySound(const std::string& name, bool overLap, bool isLoop) {
  for (auto& source : audioSources) {
    if (!source || source->GetGameObject().Name() != name) continue;
    if (!source->IsPlaying() || overLap) SoundManagerExtensions::PlayBySwitch(*source, isLoop);
    // Only the first source with the name counts: if it is playing and overLap is false, the call
    // ends without a new sound.
    return;
  }
}

void AudioManager::PlayMoment(const std::string& name) {
  // Without a manager the sound is skipped, so callers need no check.
  if (AudioManager* audio = FuncManager::FindManager<AudioManager>()) audio->PlaySound(name, true, false);
}
