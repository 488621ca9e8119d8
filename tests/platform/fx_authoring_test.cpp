// Effects, the animator and audio sources written as scene data.

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/data/scene_loader.h"
#include "platform/fx/animator.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/register_fx.h"
#include "scene_text.h"

using namespace eng;

// Loads three objects from JSON text and checks that the authored values reached their components,
// with the shape given by name and the colour as four numbers.
TEST(FxAuthoring, ComponentsLoadFromSceneData) {
  // Registration comes before the load so that the type names can be resolved. The second call
  // checks that repeating it does not upset loading.
  RegisterFxComponents();
  RegisterFxComponents();
  Scene scene;
  const std::string doc = R"({"objects": [
    {"name": "Station", "components": [
      {"type": "ParticleSystem", "count": 8, "shape": "Sphere", "gravity": 2, "endColor": [1, 1, 0, 0]}]},
    {"name": "Player", "components": [{"type": "Animator", "speed": 1.5}]},
    {"name": "coin", "components": [
      {"type": "AudioSource", "clip": "coin.wav", "volume": 0.5, "loop": true, "playOnAwake": false, "clipLength": 1.2}]}]})";
  LoadSceneText(scene, doc, "fx.json");

  const auto* fx = scene.Find("Station")->GetComponent<ParticleSystem>();
  EXPECT_EQ(fx->count, 8);
  EXPECT_EQ(fx->shape, EmitShape::kSphere);
  EXPECT_EQ(fx->endColor, Color(1, 1, 0, 0));
  EXPECT_FLOAT_EQ(scene.Find("Player")->GetComponent<Animator>()->speed, 1.5f);
  const auto* audio = scene.Find("coin")->GetComponent<AudioSource>();
  EXPECT_EQ(audio->Clip(), "coin.wav");
  EXPECT_FLOAT_EQ(audio->Volume(), 0.5f);
  EXPECT_TRUE(audio->Loop());
  // playOnAwake is true by default, so a source enabled before its data was applied would already
  // be playing here.
  EXPECT_FALSE(audio->IsPlaying());
  EXPECT_FLOAT_EQ(audio->ClipLength(), 1.2f);
}
