/*
 * Runs each source's playing clock beside the backend's sound. Play and Stop change the state and
 * tell the backend; Update moves the clock, which ends a one-shot without asking the backend.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace eng {

namespace {
int gNextId = 1;
}  // namespace

AudioSource::AudioSource() : id_(gNextId++) {}

void AudioSource::Play() {
  playing_ = true;
  playbackTime_ = 0.0f;
  GetAudioBackend().Play(id_, clip_, volume_, loop_);
}

void AudioSource::Stop() {
  // A one-shot that has run out is already not playing, so disabling its source sends no Stop.
  if (!playing_) return;
  playing_ = false;
  GetAudioBackend().Stop(id_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = math::Clamp01(volume);
  GetAudioBackend().SetVolume(id_, volume_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  GetAudioBackend().SetLoop(id_, loop_);
}

float AudioSource::ClipLength() const {
  const float known = GetAudioBackend().ClipLength(clip_);
  return known > 0.0f ? known : clipLength_;
}

void AudioSource::Advance(float realSeconds) {
  if (!playing_) return;
  playbackTime_ += realSeconds;
  const float length = ClipLength();
  if (playbackTime_ < length) return;
  if (loop_) {
    // With a 0.5 s clip, 0.6 wraps to 0.1, keeping the overshoot; fmod by a zero length would give
    // NaN.
    if (length > 0.0f) playbackTime_ = std::fmod(playbackTime_, length);
  } else {
    // The clip ran out: the backend stops by itself, nothing to tell it.
    playing_ = false;
  }
}

// Authored volumes get the same clamp as SetVolume.
void AudioSource::Awake() { volume_ = math::Clamp01(volume_); }

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { Advance(GetScene().GetTime().UnscaledDeltaTime()); }

}  // namespace eng
