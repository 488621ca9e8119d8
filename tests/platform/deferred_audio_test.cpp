// The stand-in backend used until the audio device opens: what the device is
// given when it comes must be what it would be sounding had it been there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/deferred_audio.h"

using namespace eng;

namespace {

// A device that notes each Play it gets.
class PlayLog : public AudioBackend {
public:
  void Play(int sourceId, const std::string& clip, float volume, bool loop) override {
    plays.push_back(std::to_string(sourceId) + " " + clip + " " + std::to_string(volume).substr(0, 4) +
                    (loop ? " loop" : " once"));
  }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  void SetLoop(int, bool) override {}
  float ClipLength(const std::string&) override { return 1.0f; }
  std::vector<std::string> plays;
};

struct Case {
  const char* name;
  void (*before)(AudioBackend&);  // what the sources do before the device opens
  std::vector<std::string> handed;
};

const Case kCases[] = {
    {"a loop starts on the device", [](AudioBackend& a) { a.Play(1, "engine", 0.5f, true); }, {"1 engine 0.50 loop"}},
    {"a one-shot's moment has passed", [](AudioBackend& a) { a.Play(1, "coin", 1.0f, false); }, {}},
    {"a one-shot replaces the source's loop",
     [](AudioBackend& a) {
       a.Play(1, "engine", 1.0f, true);
       a.Play(1, "coin", 1.0f, false);
     },
     {}},
    {"a stopped loop does not start",
     [](AudioBackend& a) {
       a.Play(1, "engine", 1.0f, true);
       a.Stop(1);
     },
     {}},
    {"a loop turned off does not start",
     [](AudioBackend& a) {
       a.Play(1, "engine", 1.0f, true);
       a.SetLoop(1, false);
     },
     {}},
    {"a loop turned on again stays",
     [](AudioBackend& a) {
       a.Play(1, "engine", 1.0f, true);
       a.SetLoop(1, true);
     },
     {"1 engine 1.00 loop"}},
    {"a loop starts at its latest volume",
     [](AudioBackend& a) {
       a.Play(1, "engine", 1.0f, true);
       a.SetVolume(1, 0.25f);
     },
     {"1 engine 0.25 loop"}},
    {"a source without a clip is silent", [](AudioBackend& a) { a.Play(1, "", 1.0f, true); }, {}},
    {"loops start in the order they were asked for",
     [](AudioBackend& a) {
       a.Play(7, "wind", 1.0f, true);
       a.Play(3, "engine", 1.0f, true);
       a.Play(9, "rain", 1.0f, true);
       a.Play(7, "wind", 0.5f, true);  // played again: now the latest
     },
     {"3 engine 1.00 loop", "9 rain 1.00 loop", "7 wind 0.50 loop"}},
};

TEST(DeferredAudio, HandsTheDeviceTheLoopsStillPlaying) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DeferredAudio deferred;
    c.before(deferred);
    PlayLog device;
    deferred.HandTo(device);
    EXPECT_EQ(device.plays, c.handed);
    // Handed once: a second device gets nothing.
    PlayLog again;
    deferred.HandTo(again);
    EXPECT_TRUE(again.plays.empty());
  }
}

TEST(DeferredAudio, KnowsNoClipLengthsSoSourcesUseTheirOwn) {
  DeferredAudio deferred;
  deferred.Play(1, "engine", 1.0f, true);
  EXPECT_EQ(deferred.ClipLength("engine"), 0.0f);
}

}  // namespace
