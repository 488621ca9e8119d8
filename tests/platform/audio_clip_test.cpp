// The committed sound clips: each is a small 16-bit mono WAV at a moderate
// level, neither silent nor clipped, and free of clicks at its ends (for the
// looping engine: at the seam where its end meets its start).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio_wav.h"

using audio_test::ReadWav;
using audio_test::Wav;

namespace {

struct ClipCase {
  const char* name;
  bool loops;
};

constexpr ClipCase kClips[] = {
    {"coin", false},   {"engine", true}, {"pickup", false}, {"recycle", false},
    {"smash", false},  {"upgrade", false}, {"glassbreak", false}, {"click", false},
    {"fail", false},   {"win", false},    {"whoosh", false},
};

double Db(double amplitude) { return 20.0 * std::log10(amplitude / 32768.0); }

}  // namespace

TEST(AudioClip, EachClipIsASmallCleanMonoWav) {
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    const Wav wav = ReadWav(audio_test::AudioDir() + "/" + c.name + ".wav");
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_LT(wav.fileBytes, 60u * 1024u);
    ASSERT_GT(wav.samples.size(), 100u);

    int peak = 0;
    int fullScale = 0;
    int biggestStep = 0;
    double sumSquares = 0.0;
    for (size_t i = 0; i < wav.samples.size(); ++i) {
      const int v = wav.samples[i];
      peak = std::max(peak, std::abs(v));
      if (v >= 32767 || v <= -32767) ++fullScale;
      if (i > 0) biggestStep = std::max(biggestStep, std::abs(v - wav.samples[i - 1]));
      sumSquares += double(v) * v;
    }
    const double rms = std::sqrt(sumSquares / double(wav.samples.size()));
    EXPECT_NEAR(Db(peak), -6.0, 1.5) << "peak level";
    EXPECT_EQ(fullScale, 0) << "samples at full scale";
    EXPECT_GT(Db(rms), -40.0) << "nearly silent";

    const int first = wav.samples.front();
    const int last = wav.samples.back();
    if (c.loops) {
      // Played end to start, the seam is no bigger a step than the clip has inside.
      EXPECT_LE(std::abs(first - last), biggestStep);
      EXPECT_NEAR(wav.Seconds(), 1.0, 0.1);
    } else {
      EXPECT_LT(std::abs(first), 330) << "starts with a click";
      EXPECT_LT(std::abs(last), 330) << "ends with a click";
      EXPECT_LT(wav.Seconds(), 1.3);
    }
  }
}
