#pragma once
// Where audio sources send their sound. The sources keep the playing state
// themselves; a backend only makes it audible. The device backend (SDL_mixer)
// implements this later; until one is installed a silent backend is used.
//
// Sources are named by a process-wide id that never repeats. Clips are names
// of files under assets/audio/.

#include <string>

namespace eng {

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  // Starts the clip from its beginning, replacing whatever the source played.
  virtual void Play(int sourceId, const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int sourceId) = 0;
  virtual void SetVolume(int sourceId, float volume) = 0;
  virtual void SetLoop(int sourceId, bool loop) = 0;
  // Length of the clip in seconds, or 0 when not known (the source then uses
  // its own clipLength).
  virtual float ClipLength(const std::string& clip) = 0;
};

// The backend in use; never null.
AudioBackend& GetAudioBackend();
// Installs a backend (not owned; it must outlive its use); null restores the silent one.
void SetAudioBackend(AudioBackend* backend);

}  // namespace eng
