#pragma once
// A plain reader of PCM WAV files for the audio tests, independent of
// SDL_mixer so that the tests check the files and the backend separately.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "build_info.h"

namespace audio_test {

struct Wav {
  std::string error;  // empty when the file was read
  size_t fileBytes = 0;
  int format = 0;  // 1 = integer PCM
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<int16_t> samples;  // 16-bit data only, channels interleaved

  double Seconds() const { return rate > 0 && channels > 0 ? double(samples.size()) / channels / rate : 0.0; }
};

inline uint32_t ReadLe(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// RIFF, then chunks of a four-letter id and a size; "fmt " and "data" matter,
// anything else is skipped.
inline Wav ReadWav(const std::string& path) {
  Wav wav;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    wav.error = "cannot open " + path;
    return wav;
  }
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  wav.fileBytes = b.size();
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    wav.error = "not a RIFF WAVE file";
    return wav;
  }
  bool haveFmt = false, haveData = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const size_t size = ReadLe(b, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > b.size()) {
      wav.error = "chunk \"" + id + "\" runs past the end of the file";
      return wav;
    }
    if (id == "fmt " && size >= 16) {
      wav.format = static_cast<int>(ReadLe(b, body, 2));
      wav.channels = static_cast<int>(ReadLe(b, body + 2, 2));
      wav.rate = static_cast<int>(ReadLe(b, body + 4, 4));
      wav.bits = static_cast<int>(ReadLe(b, body + 14, 2));
      haveFmt = true;
    } else if (id == "data" && haveFmt) {
      if (wav.bits != 16) {
        wav.error = "only 16-bit samples are read";
        return wav;
      }
      for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(ReadLe(b, body + i, 2)));
      haveData = true;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt || !haveData) wav.error = "missing a fmt or data chunk";
  return wav;
}

inline std::string AudioDir() { return std::string(build_info::kAssetDir) + "/audio"; }

}  // namespace audio_test
