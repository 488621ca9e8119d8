// The authored fields of the audio components (registered with the effects).

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

namespace eng {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("clipLength", &AudioSource::clipLength_);
}

}  // namespace eng
