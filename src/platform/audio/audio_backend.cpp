/*
 * Keeps one process-wide backend pointer that starts at a static silent object and returns to it
 * on null, so callers of GetAudioBackend need no null check.
 */
#include "platform/audio/audio_backend.h"

namespace eng {

namespace {
class SilentBackend : public AudioBackend {
public:
  void Play(int, const std::string&, float, bool) override {}
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  void SetLoop(int, bool) override {}
  float ClipLength(const std::string&) override { return 0.0f; }
};

SilentBackend gSilent;
AudioBackend* gBackend = &gSilent;
}  // namespace

AudioBackend& GetAudioBackend() { return *gBackend; }

void SetAudioBackend(AudioBackend* backend) { gBackend = backend ? backend : &gSilent; }

}  // namespace eng
