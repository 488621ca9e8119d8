/*
 * Fills a table of SDL_mixer function pointers once per process and hands out its address.
 * LoadMixerLibrary calls Fill, which has two builds: the browser's copies the linked-in functions,
 * the desktop's goes through OpenMixerLibrary to load a shared library and look up each function
 * by name.
 */
#include "platform/audio/mixer_library.h"

#include <SDL.h>

#include <mutex>

namespace eng {

#ifdef __EMSCRIPTEN__

bool OpenMixerLibrary(std::span<const char* const>, MixerLibrary&, std::string& problem) {
  problem = "the browser build links SDL_mixer in";
  return false;
}

namespace {
bool Fill(MixerLibrary& mix, std::string&) {  // linked in
  // The initialiser is positional, so its order must match the member order of MixerLibrary.
  mix = MixerLibrary{Mix_OpenAudio,  Mix_CloseAudio,       Mix_QuerySpec,   Mix_AllocateChannels,
                     Mix_LoadWAV_RW, Mix_FreeChunk,        Mix_PlayChannelTimed, Mix_HaltChannel,
                     Mix_ExpireChannel, Mix_Playing,       Mix_Volume};
  return true;
}
}  // namespace

#else

namespace {
// The runtime library's soname first, then the -dev package's link name.
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

// The pointer type comes from the table member passed as `to`; nothing checks it against the
// library's real signature.
template <typename F>
bool Take(void* library, const char* name, F& to, std::string& problem) {
  to = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  if (!to) problem = std::string("SDL_mixer has no ") + name;
  return to != nullptr;
}
}  // namespace

bool OpenMixerLibrary(std::span<const char* const> names, MixerLibrary& mix, std::string& problem) {
  void* library = nullptr;
  // This text survives a failure only when `names` is empty, since each failed load overwrites it.
  // On success `problem` may still hold text, so only the return value tells.
  problem = "SDL_mixer could not be loaded: no library named";
  for (const char* name : names) {
    library = SDL_LoadObject(name);
    if (library) break;
    problem = std::string("SDL_mixer could not be loaded: ") + SDL_GetError();
  }
  if (!library) return false;
  // The chain stops at the first missing function, so `problem` names that one and the members
  // after it are not set.
  const bool all = Take(library, "Mix_OpenAudio", mix.OpenAudio, problem) &&
                   Take(library, "Mix_CloseAudio", mix.CloseAudio, problem) &&
                   Take(library, "Mix_QuerySpec", mix.QuerySpec, problem) &&
                   Take(library, "Mix_AllocateChannels", mix.AllocateChannels, problem) &&
                   Take(library, "Mix_LoadWAV_RW", mix.LoadWAV_RW, problem) &&
                   Take(library, "Mix_FreeChunk", mix.FreeChunk, problem) &&
                   Take(library, "Mix_PlayChannelTimed", mix.PlayChannelTimed, problem) &&
                   Take(library, "Mix_HaltChannel", mix.HaltChannel, problem) &&
                   Take(library, "Mix_ExpireChannel", mix.ExpireChannel, problem) &&
                   Take(library, "Mix_Playing", mix.Playing, problem) &&
                   Take(library, "Mix_Volume", mix.Volume, problem);
  // A library that serves is kept open for the process: chunks and the
  // device live until its end.
  if (!all) SDL_UnloadObject(library);
  return all;
}

namespace {
bool Fill(MixerLibrary& mix, std::string& problem) { return OpenMixerLibrary(kLibraryNames, mix, problem); }
}  // namespace

#endif

const MixerLibrary* LoadMixerLibrary(std::string* problem) {
  static std::once_flag once;
  static MixerLibrary mix{};
  static bool loaded = false;
  static std::string why;
  // Concurrent first callers wait here until the one attempt ends. A failure is kept as well, with
  // its reason in `why`, so it is not tried again.
  std::call_once(once, [] { loaded = Fill(mix, why); });
  if (!loaded && problem) *problem = why;
  return loaded ? &mix : nullptr;
}

}  // namespace eng
