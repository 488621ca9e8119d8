// The audio source model and what it tells the backend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

// Writes each call as a line and knows the length of one clip.
class RecordingBackend : public AudioBackend {
public:
  // Drops the source id and cuts the volume to three characters, so full volume reads "1.0". A
  // one-shot gets no suffix.
  void Play(int, const std::string& clip, float volume, bool loop) override {
    calls.push_back("play " + clip + " " + std::to_string(volume).substr(0, 3) + (loop ? " loop" : ""));
  }
  void Stop(int) override { calls.push_back("stop"); }
  void SetVolume(int, float volume) override { calls.push_back("volume " + std::to_string(volume).substr(0, 3)); }
  void SetLoop(int, bool loop) override { calls.push_back(loop ? "loop on" : "loop off"); }
  // Zero means the length is not known, and the source then falls back on its own clipLength.
  float ClipLength(const std::string& clip) override { return clip == "engine" ? 2.0f : 0.0f; }

  std::vector<std::string> calls;
};

class Audio : public ::testing::Test {
protected:
  void SetUp() override { SetAudioBackend(&backend); }
  // The backend is set globally but owned by the fixture, so the pointer is cleared before the
  // fixture's members are destroyed.
  void TearDown() override { SetAudioBackend(nullptr); }
  // Sets the source up while its object is inactive. Play-on-awake is the default and starts on
  // enable, so adding it to an active object would log a play before the clip was set.
  AudioSource* Add(const std::string& clip) {
    GameObject& go = scene.CreateGameObject(clip);
    go.SetActive(false);
    auto* s = go.AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetPlayOnAwake(false);
    go.SetActive(true);
    return s;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }

  RecordingBackend backend;
  Scene scene;
};

}  // namespace

TEST_F(Audio, OneShotPlaysForItsLengthInRealTime) {
  AudioSource* coin = Add("coin");      // unknown to the backend: clipLength 0.5 s
  AudioSource* engine = Add("engine");  // the backend says 2 s
  coin->Play();
  engine->Play();
  scene.GetTime().SetTimeScale(0.0f);  // sound does not pause with the game
  Frames(1, 0.25f);
  EXPECT_TRUE(coin->IsPlaying());
  Frames(1, 0.25f);
  EXPECT_FALSE(coin->IsPlaying());
  EXPECT_TRUE(engine->IsPlaying());
  // With the two frames above this makes 8 x 0.25 s, the engine clip's full 2 s.
  Frames(6, 0.25f);
  EXPECT_FALSE(engine->IsPlaying());
  // Neither clip logs a "stop": running out is not reported to the backend.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"play coin 1.0", "play engine 1.0"}));
}

TEST_F(Audio, LoopPlaysUntilStoppedAndPlayRestarts) {
  AudioSource* s = Add("smash");
  s->SetLoop(true);
  s->Play();
  Frames(5, 0.25f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->PlaybackTime(), 0.25f, 1e-5f);  // 1.25 s into a 0.5 s clip
  s->Play();
  EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.0f);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  s->Stop();  // already stopped: nothing more to say
  // Setting the loop is forwarded even before playback, and a restart sends a second play with no
  // stop between.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"loop on", "play smash 1.0 loop", "play smash 1.0 loop", "stop"}));
}

TEST_F(Audio, VolumeIsClampedAndForwarded) {
  AudioSource* s = Add("pickup");
  s->SetVolume(1.5f);
  EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
  s->SetVolume(-0.5f);
  EXPECT_FLOAT_EQ(s->Volume(), 0.0f);
  s->Play();
  // The backend gets the clamped values, also while nothing plays, and Play carries the latest
  // one.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"volume 1.0", "volume 0.0", "play pickup 0.0"}));
}

TEST_F(Audio, PlayOnAwakeStartsOnEnableAndDisablingStops) {
  GameObject& go = scene.CreateGameObject("music");
  auto* s = go.AddComponent<AudioSource>();  // playOnAwake by default
  EXPECT_TRUE(s->IsPlaying());
  go.SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  go.SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  // No clip was set, so the empty name leaves two spaces in each play line.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"play  1.0", "stop", "play  1.0"}));
}
