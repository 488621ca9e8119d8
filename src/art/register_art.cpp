/*
 * Fills the engine's art registries once. RegisterArt runs the helpers in turn: prop meshes first,
 * then the runner as a posable parts model, then icon images and the sprites that refer to them by
 * name, and last the terrain colouring and the default light and sky. The helpers return nothing
 * to each other; they are tied together by the names and enum orders they share.
 */
#include "art/register_art.h"

#include <array>

#include "art/icons.h"
#include "art/palette.h"
#include "art/prop_meshes.h"
#include "art/props.h"
#include "art/terrain_look.h"
#include "platform/render/icon_library.h"
#include "platform/render/parts_model.h"
#include "platform/render/terrain_mesh.h"
#include "platform/render/world_look.h"

namespace art {
namespace {

void AddRunnerModel() {
  eng::PartsModel model;
  // Parts go in by RunnerPart value, and the pose callback writes PoseRunner's matrices in array
  // order, so matrix i places part i. A reordered enum or a wrong kRunnerPartCount would put limbs
  // on the wrong joints.
  for (int i = 0; i < kRunnerPartCount; ++i) model.parts.push_back(BuildRunnerPart(static_cast<RunnerPart>(i)));
  model.pose = [](float phase, float amount, std::vector<Mat4>& out) {
    const RunnerPose pose = PoseRunner(phase, amount);
    out.assign(pose.parts.begin(), pose.parts.end());
  };
  eng::PartsModelLibrary::Add("runner", std::move(model));
}

// Image names in Icon order; White is the engine's own "white".
constexpr std::array<const char*, kIconCount> kIconNames = {
    "white", "rounded_rect", "circle",     "ring",          "coin",  "hand",     "gauge_bar", "gear",
    "speaker_on", "speaker_off", "vibration_on", "vibration_off", "speed", "capacity", "rail_track", "flag", "star"};

void AddIcons() {
  using eng::IconLibrary;
  using eng::SpriteStyle;
  for (int i = 1; i < kIconCount; ++i) {
    const Icon icon = static_cast<Icon>(i);
    // The lambdas capture `icon` by value, so they still hold the right one when called after this
    // loop step has ended.
    IconLibrary::AddImage(eng::IconImage{kIconNames[static_cast<size_t>(i)], [icon](int size) { return MakeIcon(icon, size); },
                                         [icon](int size) { return IconSliceBorder(icon, size); }});
  }
  struct Named {
    const char* sprite;
    const char* image;
    SpriteStyle style;
  };
  // Each `image` has to match a name in kIconNames. One image can serve several sprites: "card"
  // and "panel" both use "rounded_rect" and differ only in style.
  static constexpr Named kSprites[] = {
      {"pill", "gauge_bar", SpriteStyle::Pill},          {"card", "rounded_rect", SpriteStyle::Card},
      {"panel", "rounded_rect", SpriteStyle::Sliced},    {"coin", "coin", SpriteStyle::Stretch},
      {"hand", "hand", SpriteStyle::Stretch},            {"speed", "speed", SpriteStyle::Stretch},
      {"capacity", "capacity", SpriteStyle::Stretch},    {"rail", "rail_track", SpriteStyle::Stretch},
      {"circle", "circle", SpriteStyle::Stretch},        {"ring", "ring", SpriteStyle::Stretch},
      {"gear", "gear", SpriteStyle::Stretch},            {"sound_on", "speaker_on", SpriteStyle::Stretch},
      {"sound_off", "speaker_off", SpriteStyle::Stretch}, {"vibration_on", "vibration_on", SpriteStyle::Stretch},
      {"vibration_off", "vibration_off", SpriteStyle::Stretch},
      {"flag", "flag", SpriteStyle::Stretch},            {"star", "star", SpriteStyle::Stretch},
  };
  for (const Named& n : kSprites) IconLibrary::AddSprite(n.sprite, n.image, n.style);
}

// A warm sun with a cool fill so shadows stay blue, not black; generous
// ambient keeps faces turned from the sun colourful. The sky's haze doubles
// as the fog so distant terrain melts away.
eng::WorldLook Look() {
  eng::WorldLook look;
  look.sunLight = Vec3(palette::kSunLight);
  // Both ambients scale one palette colour, so the ground's fill is about 70% of the sky's (0.52 /
  // 0.74) whatever that colour is.
  look.skyAmbient = Vec3(palette::kAmbient) * 0.74f;
  look.groundAmbient = Vec3(palette::kAmbient) * 0.52f;
  look.horizon = Vec3(palette::kSky);
  look.zenith = Vec3(palette::kSkyZenith);
  return look;
}

}  // namespace

void RegisterArt() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so even a call made from within these steps returns at once.
  done = true;
  AddPropMeshes();
  AddRunnerModel();
  AddIcons();
  eng::SetTerrainColoring(TerrainColor);
  eng::SetDefaultTerrainColors({palette::kGrass, palette::kGrassLight, palette::kGrassDark, palette::kHill, palette::kRock,
                                palette::kSand, palette::kSandDark});
  eng::SetDefaultLook(Look());
}

}  // namespace art
