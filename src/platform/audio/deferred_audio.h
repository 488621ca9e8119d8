#pragma once
// Stands in for the audio device until it is opened: the looping sources
// that are playing are remembered (clip, volume) and handed to the device
// backend when it comes, so they sound as if it had been there from the
// start. A one-shot asked for meanwhile is not replayed (its moment has
// passed), and clip lengths are not known yet (a source uses its own).
//
// For a start where no clip can play yet anyway (the browser's first visit,
// whose sounds are still on their way): opening the device, the page's
// audio context, then waits until the first frame is up.

#include <string>
#include <unordered_map>

#include "platform/audio/audio_backend.h"

namespace eng {

class DeferredAudio : public AudioBackend {
public:
  void Play(int sourceId, const std::string& clip, float volume, bool loop) override;
  void Stop(int sourceId) override;
  void SetVolume(int sourceId, float volume) override;
  void SetLoop(int sourceId, bool loop) override;
  float ClipLength(const std::string& clip) override;

  // Starts on `device` the loops still playing, in the order they were
  // asked for, and forgets them.
  void HandTo(AudioBackend& device);

private:
  struct Loop {
    std::string clip;
    float volume = 1.0f;
    long order = 0;  // when its Play came
  };
  std::unordered_map<int, Loop> loops_;  // source id -> its loop
  long nextOrder_ = 0;
};

}  // namespace eng
