#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "platform/audio/mixer_library.h"
#include "platform/core/late_files.h"
#include "platform/core/log.h"

namespace eng {

namespace {
constexpr int kFrequency = 44100;
constexpr int kDeviceChannels = 2;  // stereo
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 32;
// A burst of one-shots can need more; past this the newest sound is dropped.
constexpr int kMaxChannels = 256;

int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void NoDevice() {
  log::Info(std::string("No audio device: ") + SDL_GetError() + "; the game runs silently");
}
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string assetDir) {
  std::string problem;
  const MixerLibrary* mix = LoadMixerLibrary(&problem);
  if (!mix) {
    log::Error(problem + "; the game runs silently");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    NoDevice();
    return nullptr;
  }
  if (mix->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kDeviceChannels, kBufferFrames) != 0) {
    NoDevice();
    // Shutting SDL's audio down again after a failed open takes about 100 ms
    // (its drivers wind down), on every start of a machine without sound.
    // The first failure leaves the subsystem up; it goes with the process.
    static bool keptUp = false;
    if (keptUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    keptUp = true;
    return nullptr;
  }
  // The device may differ from what was asked; lengths use what it gave.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  mix->QuerySpec(&frequency, &format, &channels);
  const int bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(*mix, std::move(assetDir), frequency, bytesPerFrame));
}

SdlMixerBackend::SdlMixerBackend(const MixerLibrary& mix, std::string assetDir, int frequency, int bytesPerFrame)
    : mix_(mix), assetDir_(std::move(assetDir)), frequency_(frequency), bytesPerFrame_(bytesPerFrame) {
  channels_.resize(static_cast<size_t>(mix_.AllocateChannels(kFirstChannels)));
  arrivalListener_ = AddFilesArrivedListener([this] { FilesArrived(); });
}

SdlMixerBackend::~SdlMixerBackend() {
  RemoveFilesArrivedListener(arrivalListener_);
  mix_.HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) {
    if (chunk) mix_.FreeChunk(chunk);
  }
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::Chunk(const std::string& clip) {
  if (clip.empty()) return nullptr;  // a source with no clip is silent by design
  auto found = chunks_.find(clip);
  if (found != chunks_.end()) return found->second;

  namespace fs = std::filesystem;
  Mix_Chunk* chunk = nullptr;
  std::string problem;
  for (const char* ext : {".wav", ".ogg"}) {
    const fs::path path = fs::path(assetDir_) / (clip + ext);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    chunk = mix_.LoadWAV_RW(SDL_RWFromFile(path.string().c_str(), "rb"), 1);
    if (!chunk) problem = path.string() + " could not be read: " + SDL_GetError();
    break;
  }
  if (!chunk && problem.empty() && FilesStillComing()) {
    log::Info("audio clip \"" + clip + "\" is not here yet: it plays once the files still coming are in");
  } else if (!chunk) {
    if (problem.empty()) problem = "no " + clip + ".wav or " + clip + ".ogg in " + assetDir_;
    log::Error("audio clip \"" + clip + "\": " + problem + "; it plays nothing");
  }
  // A failure is remembered too, so it is logged once (until files arrive).
  chunks_.emplace(clip, chunk);
  return chunk;
}

float SdlMixerBackend::ChunkSeconds(const Mix_Chunk& chunk) const {
  if (frequency_ <= 0 || bytesPerFrame_ <= 0) return 0.0f;
  return static_cast<float>(chunk.alen / static_cast<Uint32>(bytesPerFrame_)) / static_cast<float>(frequency_);
}

int SdlMixerBackend::Channel(int sourceId) const {
  auto found = sourceChannel_.find(sourceId);
  return found == sourceChannel_.end() ? -1 : found->second;
}

int SdlMixerBackend::MixerVolume(int sourceId) const {
  return mix_.Volume(Channel(sourceId), -1);
}

bool SdlMixerBackend::IsPlaying(int sourceId) const {
  const int channel = Channel(sourceId);
  return channel >= 0 && mix_.Playing(channel) != 0;
}

int SdlMixerBackend::TakeChannel(int sourceId) {
  const int held = Channel(sourceId);
  if (held >= 0) return held;

  int channel = -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].owner == 0 || !mix_.Playing(static_cast<int>(i))) {
      channel = static_cast<int>(i);
      break;
    }
  }
  if (channel < 0) {
    const int count = static_cast<int>(channels_.size());
    if (count >= kMaxChannels) return -1;
    channels_.resize(static_cast<size_t>(mix_.AllocateChannels(std::min(count * 2, kMaxChannels))));
    if (static_cast<int>(channels_.size()) <= count) return -1;
    channel = count;
  }
  ChannelState& state = channels_[static_cast<size_t>(channel)];
  if (state.owner != 0) sourceChannel_.erase(state.owner);
  state = ChannelState{};
  state.owner = sourceId;
  sourceChannel_[sourceId] = channel;
  return channel;
}

void SdlMixerBackend::Play(int sourceId, const std::string& clip, float volume, bool loop) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) {
    Stop(sourceId);  // replacing what it played with nothing
    if (loop && !clip.empty()) silentLoops_[sourceId] = SilentLoop{clip, volume};
    return;
  }
  silentLoops_.erase(sourceId);
  const int channel = TakeChannel(sourceId);
  if (channel < 0) return;
  mix_.Volume(channel, ToMixVolume(volume));
  // Playing on a busy channel replaces its chunk and clears any expiry.
  if (mix_.PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
    log::Error("audio clip \"" + clip + "\" could not be played: " + SDL_GetError());
    return;
  }
  ChannelState& state = channels_[static_cast<size_t>(channel)];
  state.chunk = chunk;
  state.loop = loop;
  state.startTicks = SDL_GetTicks64();
}

void SdlMixerBackend::Stop(int sourceId) {
  silentLoops_.erase(sourceId);
  const int channel = Channel(sourceId);
  if (channel >= 0) mix_.HaltChannel(channel);
}

void SdlMixerBackend::SetVolume(int sourceId, float volume) {
  if (auto silent = silentLoops_.find(sourceId); silent != silentLoops_.end()) silent->second.volume = volume;
  const int channel = Channel(sourceId);
  if (channel >= 0) mix_.Volume(channel, ToMixVolume(volume));
}

void SdlMixerBackend::SetLoop(int sourceId, bool loop) {
  if (!loop) silentLoops_.erase(sourceId);  // a pass it never sounded has ended
  const int channel = Channel(sourceId);
  if (channel < 0 || !mix_.Playing(channel)) return;  // heard at the next Play
  const ChannelState& state = channels_[static_cast<size_t>(channel)];
  if (!state.loop || !state.chunk) return;  // a playing one-shot ends as it is
  if (loop) {
    mix_.ExpireChannel(channel, 0);  // takes back an earlier "stop after this pass"
    return;
  }
  const auto passMs = static_cast<std::uint64_t>(ChunkSeconds(*state.chunk) * 1000.0f);
  if (passMs == 0) {
    mix_.HaltChannel(channel);
    return;
  }
  const std::uint64_t intoPass = (SDL_GetTicks64() - state.startTicks) % passMs;
  mix_.ExpireChannel(channel, static_cast<int>(std::max<std::uint64_t>(1, passMs - intoPass)));
}

float SdlMixerBackend::ClipLength(const std::string& clip) {
  Mix_Chunk* chunk = Chunk(clip);
  return chunk ? ChunkSeconds(*chunk) : 0.0f;
}

void SdlMixerBackend::FilesArrived() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    it = it->second ? std::next(it) : chunks_.erase(it);
  }
  // (Play changes the list: each one is taken out first.)
  auto waiting = std::move(silentLoops_);
  silentLoops_.clear();
  for (auto& [sourceId, silent] : waiting) Play(sourceId, silent.clip, silent.volume, true);
}

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string assetDir) {
  return SdlMixerBackend::Open(std::move(assetDir));
}

}  // namespace eng
