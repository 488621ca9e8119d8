#pragma once
// SDL_mixer's functions that the audio backend uses, as pointers.
//
// Linked in, SDL_mixer brings its decoders and sound servers: two dozen
// libraries that the dynamic linker maps before main, and a start pays for
// them before its first picture. So on the desktop the library is loaded
// when the sound device is opened instead (SDL_LoadObject); the browser
// build links it statically and uses it as it is.

#include <SDL_mixer.h>

#include <span>
#include <string>

namespace eng {

struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
  int (*AllocateChannels)(int channels);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*HaltChannel)(int channel);
  int (*ExpireChannel)(int channel, int ticks);
  int (*Playing)(int channel);
  int (*Volume)(int channel, int volume);
};

// The library, loaded at the first call and kept for the process; null when
// it cannot be had, with `problem` naming what is missing (the library or
// one of its functions). Every later call gives the same answer.
const MixerLibrary* LoadMixerLibrary(std::string* problem = nullptr);

// What LoadMixerLibrary does with the system's names for the library: loads
// the first of `names` that loads and takes every function from it. False,
// with `problem` saying why, when none loads or one lacks a function (and
// always in the browser, which has no shared libraries).
bool OpenMixerLibrary(std::span<const char* const> names, MixerLibrary& mix, std::string& problem);

}  // namespace eng
