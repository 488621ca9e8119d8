#include "platform/audio/deferred_audio.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng {

void DeferredAudio::Play(int sourceId, const std::string& clip, float volume, bool loop) {
  // A Play replaces what the source played, a one-shot included.
  if (!loop || clip.empty()) {
    loops_.erase(sourceId);
    return;
  }
  loops_[sourceId] = Loop{clip, volume, nextOrder_++};
}

void DeferredAudio::Stop(int sourceId) { loops_.erase(sourceId); }

void DeferredAudio::SetVolume(int sourceId, float volume) {
  if (auto found = loops_.find(sourceId); found != loops_.end()) found->second.volume = volume;
}

void DeferredAudio::SetLoop(int sourceId, bool loop) {
  // Looping off ends the loop after its pass, which the device never sounded.
  if (!loop) loops_.erase(sourceId);
}

float DeferredAudio::ClipLength(const std::string& /*clip*/) { return 0.0f; }

void DeferredAudio::HandTo(AudioBackend& device) {
  std::vector<std::pair<int, Loop>> waiting(loops_.begin(), loops_.end());
  loops_.clear();
  std::sort(waiting.begin(), waiting.end(),
            [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  for (const auto& [sourceId, loop] : waiting) device.Play(sourceId, loop.clip, loop.volume, true);
}

}  // namespace eng
