#pragma once
// The audible backend: SDL_mixer on the default audio device.
//
// Clips are files under the asset folder, NAME.wav or NAME.ogg, loaded on
// first use and kept until the backend goes. A clip that is not there plays
// nothing; when files arrive later (late_files.h) it is tried again, and a
// looping source that asked for it in the meantime starts then, as it would
// have at its Play. Each source plays on a mixer
// channel of its own; a source keeps its channel while it plays and gives it
// up to another source once it is silent. Channels grow on demand.
//
// SDL_mixer cannot change the loop count of a playing chunk, so SetLoop on a
// playing source does what it can: turning looping off lets the current pass
// finish and then stops; turning it on again before that end keeps a looping
// clip looping; a one-shot that is already playing stays a one-shot until
// its next Play.
//
// SDL_mixer itself is loaded at the first Open (mixer_library.h); without it
// the game runs silently, as without a device.

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer_library.h"

namespace eng {

class SdlMixerBackend : public AudioBackend {
public:
  // Opens the audio device. With no device (no driver, a server, CI) or
  // no SDL_mixer it writes one log line and returns null, and the game runs
  // silently.
  static std::unique_ptr<SdlMixerBackend> Open(std::string assetDir);
  ~SdlMixerBackend() override;

  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void Play(int sourceId, const std::string& clip, float volume, bool loop) override;
  void Stop(int sourceId) override;
  void SetVolume(int sourceId, float volume) override;
  void SetLoop(int sourceId, bool loop) override;
  float ClipLength(const std::string& clip) override;
  // Files that were not there have arrived (platform/core/late_files.h):
  // what could not be loaded is tried again.
  void FilesArrived();

  // Whether the mixer is still sounding the source's clip.
  bool IsPlaying(int sourceId) const;
  // The mixer channel the source holds, or -1.
  int Channel(int sourceId) const;
  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  // The mixer's volume of the source's channel (0-128); without a channel,
  // the mean of all channels'.
  int MixerVolume(int sourceId) const;

private:
  SdlMixerBackend(const MixerLibrary& mix, std::string assetDir, int frequency, int bytesPerFrame);

  // The clip's chunk, loaded on first use; null (logged once) when missing.
  Mix_Chunk* Chunk(const std::string& clip);
  // The source's channel, taking a silent one (or a new one) when it has none;
  // -1 when every channel is busy and no more may be added.
  int TakeChannel(int sourceId);
  float ChunkSeconds(const Mix_Chunk& chunk) const;

  const MixerLibrary& mix_;
  std::string assetDir_;
  int frequency_;      // device frames per second
  int bytesPerFrame_;  // device bytes per frame, all channels
  // Clip name -> chunk; a null entry is a clip that could not be loaded.
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  // Per channel: the source that holds it (0 = none), what it plays and when
  // it started, so that turning a loop off can end it after the current pass.
  struct ChannelState {
    int owner = 0;
    Mix_Chunk* chunk = nullptr;
    bool loop = false;
    std::uint64_t startTicks = 0;
  };
  std::vector<ChannelState> channels_;
  std::unordered_map<int, int> sourceChannel_;  // source id -> channel
  // Looping sources whose clip was missing at their Play: what they would
  // sound, started once the files arrive.
  struct SilentLoop {
    std::string clip;
    float volume = 1.0f;
  };
  std::unordered_map<int, SilentLoop> silentLoops_;  // source id -> its loop
  int arrivalListener_ = 0;
};

// The same as SdlMixerBackend::Open, as the plain interface.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string assetDir);

}  // namespace eng
