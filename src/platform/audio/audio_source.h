#pragma once
// A sound emitter: one clip, a volume, a loop flag. It keeps its own playing
// state: a looping source plays until stopped; a one-shot stops by itself
// after the clip's length in real (unscaled) seconds, since sound does not
// slow down with the game's time scale. The length is the backend's when it
// knows the clip, otherwise `clipLength` (0.5 s unless authored).
//
// Settings that the backend must hear about are behind setters. playOnAwake
// starts the source each time it is enabled; disabling it stops it.

#include <string>

#include "platform/core/component.h"

namespace eng {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
  AudioSource();

  static void Reflect(TypeBuilder<AudioSource>& t);

  // From the beginning; a playing source restarts.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds since the last Play (wrapped by the clip length when looping).
  float PlaybackTime() const { return playbackTime_; }

  const std::string& Clip() const { return clip_; }
  void SetClip(std::string clip) { clip_ = std::move(clip); }  // heard at the next Play
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // Seconds a one-shot lasts: the backend's length if known, else clipLength.
  float ClipLength() const;
  void SetClipLength(float seconds) { clipLength_ = seconds; }
  int Id() const { return id_; }

  // Advances the playing clock; Update calls it with unscaled frame time.
  void Advance(float realSeconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  int id_;
  std::string clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float clipLength_ = 0.5f;
  bool playing_ = false;
  float playbackTime_ = 0.0f;
};

}  // namespace eng
