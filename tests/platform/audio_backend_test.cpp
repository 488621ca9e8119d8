// The SDL_mixer backend on SDL's "dummy" audio driver, which mixes in real
// time without a sound card, and without any usable driver at all.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio_wav.h"
#include "build_info.h"
#include "platform/audio/mixer_library.h"
#include "platform/core/late_files.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/core/log.h"
#include "temp_dir.h"

using namespace eng;

namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

// Catches log lines and makes sure information lines are written.
class LogCapture {
public:
  LogCapture() : wasEnabled_(log::Enabled()) {
    log::SetEnabled(true);
    log::SetSink([this](std::string_view line, bool) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    log::SetSink({});
    log::SetEnabled(wasEnabled_);
  }
  std::vector<std::string> lines;

private:
  bool wasEnabled_;
};

// Waits for the mixer to finish the source's sound; false if it never does
// (the limit is for a release build: slower builds get longer).
bool StopsWithin(const SdlMixerBackend& backend, int sourceId, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::milliseconds>(limit * build_info::kTimeScale);
  while (backend.IsPlaying(sourceId)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class AudioBackendTest : public ::testing::Test {
protected:
  void SetUp() override {
    backend = SdlMixerBackend::Open(audio_test::AudioDir());
    ASSERT_NE(backend, nullptr) << (log.lines.empty() ? "" : log.lines.front());
    log.lines.clear();
  }
  int Volume(int sourceId) const { return backend->MixerVolume(sourceId); }

  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  LogCapture log;
  std::unique_ptr<SdlMixerBackend> backend;  // closed before the driver is restored
};

}  // namespace

TEST_F(AudioBackendTest, SourcesPlayStopAndChangeVolumeOnTheirOwnChannels) {
  backend->Play(1, "engine", 0.5f, true);
  backend->Play(2, "coin", 1.0f, false);
  EXPECT_TRUE(backend->IsPlaying(1));
  EXPECT_TRUE(backend->IsPlaying(2));
  EXPECT_NE(backend->Channel(1), backend->Channel(2));
  EXPECT_EQ(Volume(1), 64);
  EXPECT_EQ(Volume(2), 128);

  backend->SetVolume(1, 0.25f);
  EXPECT_EQ(Volume(1), 32);
  backend->SetVolume(1, 3.0f);
  EXPECT_EQ(Volume(1), 128);
  backend->SetVolume(1, 0.0f);  // the sound switch off: silent but still playing
  EXPECT_EQ(Volume(1), 0);
  EXPECT_TRUE(backend->IsPlaying(1));

  backend->Stop(1);
  EXPECT_FALSE(backend->IsPlaying(1));
  EXPECT_TRUE(backend->IsPlaying(2));
  backend->Stop(1);  // stopping a stopped source is harmless
  backend->Stop(99);  // and so is one that never played

  // Playing again replaces the clip on the same channel.
  const int channel = backend->Channel(2);
  backend->Play(2, "engine", 1.0f, true);
  EXPECT_EQ(backend->Channel(2), channel);
  EXPECT_TRUE(backend->IsPlaying(2));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioBackendTest, OneShotEndsByItselfAndALoopEndsAfterItsPassWhenTurnedOff) {
  backend->Play(1, "click", 1.0f, false);  // 45 ms
  backend->Play(2, "click", 1.0f, true);
  EXPECT_TRUE(StopsWithin(*backend, 1, std::chrono::seconds(3)));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(backend->IsPlaying(2));  // several passes in, still looping

  backend->SetLoop(2, false);
  backend->SetLoop(2, true);  // changed its mind before the pass ended
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(backend->IsPlaying(2));

  backend->SetLoop(2, false);
  EXPECT_TRUE(StopsWithin(*backend, 2, std::chrono::seconds(3)));
}

TEST_F(AudioBackendTest, ClipLengthMatchesTheFile) {
  for (const char* clip : {"coin", "engine", "click", "win"}) {
    SCOPED_TRACE(clip);
    const audio_test::Wav wav = audio_test::ReadWav(audio_test::AudioDir() + "/" + clip + ".wav");
    ASSERT_EQ(wav.error, "");
    EXPECT_NEAR(backend->ClipLength(clip), wav.Seconds(), 0.002);
  }
}

TEST_F(AudioBackendTest, MissingClipPlaysNothingAndIsLoggedOnce) {
  backend->Play(1, "coin", 1.0f, false);
  backend->Play(1, "no_such_clip", 1.0f, false);  // replaces the coin with nothing
  EXPECT_FALSE(backend->IsPlaying(1));
  backend->Play(2, "no_such_clip", 1.0f, true);
  EXPECT_FALSE(backend->IsPlaying(2));
  EXPECT_FLOAT_EQ(backend->ClipLength("no_such_clip"), 0.0f);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("\"no_such_clip\""), std::string::npos) << log.lines[0];

  backend->Play(3, "", 1.0f, false);  // a source without a clip is silent, not an error
  EXPECT_FLOAT_EQ(backend->ClipLength(""), 0.0f);
  EXPECT_EQ(log.lines.size(), 1u);
}

// The browser's sounds come after the first picture: what was asked for
// before they were in sounds as it would have once they arrive (loops that
// are still meant to play start; one-shots that are over stay over), and
// a clip still missing then is an error as always.
TEST(AudioBackendLateFiles, ClipsThatArriveLaterLoadThenAndTheirLoopsStart) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture log;
  TempDir dir("tl_late_clips");
  auto backend = SdlMixerBackend::Open(dir.path.string());
  ASSERT_NE(backend, nullptr);
  struct Coming {  // nothing is coming once the test ends, whatever fails
    Coming() { SetFilesStillComing(true); }
    ~Coming() { SetFilesStillComing(false); }
  } coming;
  log.lines.clear();

  struct Asked {
    int source;
    const char* clip;
    bool loop;
    const char* then;  // what happened to the source before the files came
    bool playsAfter;
    int volumeAfter;   // of 128, when it plays
  };
  const Asked asked[] = {
      {1, "engine", true, "", true, 64},
      {2, "coin", false, "", false, 0},         // a one-shot whose moment has gone
      {3, "win", true, "stopped", false, 0},
      {4, "whoosh", true, "loop off", false, 0},
      {5, "smash", true, "volume 0.75", true, 96},
  };
  for (const Asked& a : asked) {
    backend->Play(a.source, a.clip, 0.5f, a.loop);
    EXPECT_FALSE(backend->IsPlaying(a.source)) << a.clip;
    if (std::string(a.then) == "stopped") backend->Stop(a.source);
    if (std::string(a.then) == "loop off") backend->SetLoop(a.source, false);
    if (std::string(a.then) == "volume 0.75") backend->SetVolume(a.source, 0.75f);
  }
  EXPECT_FLOAT_EQ(backend->ClipLength("coin"), 0.0f);
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& line : log.lines) EXPECT_NE(line.find("is not here yet"), std::string::npos) << line;

  for (const Asked& a : asked) {
    std::filesystem::copy_file(audio_test::AudioDir() + "/" + a.clip + ".wav", dir.File(std::string(a.clip) + ".wav"));
  }
  log.lines.clear();
  SetFilesStillComing(false);
  NoteFilesArrived();
  for (const Asked& a : asked) {
    SCOPED_TRACE(std::string(a.clip) + " " + a.then);
    EXPECT_EQ(backend->IsPlaying(a.source), a.playsAfter);
    if (a.playsAfter) {
      EXPECT_EQ(backend->MixerVolume(a.source), a.volumeAfter);
    }
  }
  EXPECT_GT(backend->ClipLength("coin"), 0.0f);
  backend->Play(2, "coin", 1.0f, false);
  EXPECT_TRUE(backend->IsPlaying(2));
  EXPECT_TRUE(log.lines.empty());

  // Nothing more is coming: a clip still not there is the usual error.
  backend->Play(6, "no_such_clip", 1.0f, true);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("plays nothing"), std::string::npos) << log.lines[0];
}

TEST_F(AudioBackendTest, MoreSourcesThanTheFirstChannelsAllPlay) {
  const int sources = backend->ChannelCount() + 8;
  for (int id = 1; id <= sources; ++id) backend->Play(id, "engine", 1.0f, true);
  for (int id = 1; id <= sources; ++id) EXPECT_TRUE(backend->IsPlaying(id)) << id;
  EXPECT_GE(backend->ChannelCount(), sources);

  // A silent channel goes to the next source that needs one.
  const int freed = backend->Channel(3);
  backend->Stop(3);
  backend->Play(sources + 1, "coin", 1.0f, false);
  EXPECT_EQ(backend->Channel(sources + 1), freed);
  EXPECT_EQ(backend->Channel(3), -1);
  EXPECT_TRUE(backend->IsPlaying(1));
}

TEST(AudioBackendNoDevice, FactoryReturnsNullWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  EXPECT_EQ(OpenSdlMixerBackend(audio_test::AudioDir()), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("No audio device: ", 0), 0u) << log.lines[0];
  EXPECT_NE(log.lines[0].find("; the game runs silently"), std::string::npos) << log.lines[0];
}

// The mixer is loaded at the first open: a missing library, or one that is
// not SDL_mixer, leaves the game silent with the reason named.
TEST(MixerLibrary, OpensOnlyALibraryWithEveryFunction) {
  struct Case {
    std::vector<const char*> names;
    bool opens;
    const char* problem;  // the start of the reason when it does not open
  };
  const Case cases[] = {
      {{"libSDL2_mixer-2.0.so.0"}, true, ""},
      {{"libno-such-mixer.so.0", "libSDL2_mixer-2.0.so.0"}, true, ""},  // the next name serves
      {{"libno-such-mixer.so.0"}, false, "SDL_mixer could not be loaded: "},
      {{"libSDL2-2.0.so.0"}, false, "SDL_mixer has no Mix_OpenAudio"},  // loads, but is not the mixer
      {{}, false, "SDL_mixer could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.empty() ? "(no names)" : c.names.back());
    MixerLibrary mix{};
    std::string problem;
    EXPECT_EQ(OpenMixerLibrary(c.names, mix, problem), c.opens) << problem;
    if (c.opens) {
      EXPECT_NE(mix.Volume, nullptr);
      EXPECT_NE(mix.OpenAudio, nullptr);
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
  }
  // The game's own load gives the same library every time.
  const MixerLibrary* first = LoadMixerLibrary();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadMixerLibrary(), first);
}
