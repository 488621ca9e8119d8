/*
 * Builds the props of the snow and desert looks by appending simple solids, each moved into place,
 * to one mesh. The pine, rock, cactus and dune take a size and scale their proportions from it.
 * The station has fixed measures and takes its colours from a StationStyle, which SnowStation and
 * DesertStation supply.
 */
#include "art/look_props.h"

#include <cmath>

#include "art/palette.h"
#include "art/props.h"
#include "art/scenery.h"
#include "platform/render/model_matrix.h"
#include "platform/render/primitives.h"

namespace art {

using namespace eng;
using model::RotateY;
using model::Scale;
using model::Translate;

namespace {

// The needle and snow colours come in pairs because Cone alternates two shades from side to side;
// the dune blends its pair by slope.
const Color kNeedle = palette::Hex(0x2F6B4F);
const Color kNeedleDark = palette::Hex(0x24553F);
const Color kSnow = palette::Hex(0xF4F8FC);
const Color kSnowShade = palette::Hex(0xDCE6F0);
const Color kCactus = palette::Hex(0x4E9A48);
const Color kCactusRib = palette::Hex(0x3F7F3B);
const Color kDune = palette::Hex(0xE6C27F);
const Color kDuneLight = palette::Hex(0xF1D69C);

// A cone of `segments` sides, its base at y = 0, flat shaded.
MeshData Cone(float radius, float height, int segments, const Color& side, const Color& alt) {
  MeshData m;
  const Vec3 tip(0, height, 0), inside(0, height * 0.3f, 0);
  // Sides only, with no base, so the cone is open from below. With an odd count such as 7 the
  // first and last sides both get `alt` and meet in one shade.
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 p0(radius * std::cos(a0), 0, radius * std::sin(a0)), p1(radius * std::cos(a1), 0, radius * std::sin(a1));
    AddTriangleOutward(m, p0, p1, tip, inside, i % 2 ? side : alt);
  }
  return m;
}

}  // namespace

MeshData BuildSnowyPine(float height) {
  MeshData m;
  const float k = height / 2.8f;
  m.Append(BuildCylinder(0.11f * k, 0.6f * k, 6, palette::kWoodDark));
  // Tiers from the bottom; each carries a white cap over its upper half.
  const float tiers[3][3] = {{0.95f, 1.1f, 0.45f}, {0.75f, 0.95f, 1.05f}, {0.52f, 0.85f, 1.6f}};
  for (const auto& t : tiers) {
    const float r = t[0] * k, h = t[1] * k, y = t[2] * k;
    m.Append(Cone(r, h, 7, kNeedle, kNeedleDark), Translate(Vec3(0, y, 0)));
    // The cap starts at 0.47 of the tier's height, where the tier has narrowed to 0.53 r; a radius
    // of 0.58 r keeps the snow outside the needles. Its tip ends at 1.02 h, just above the tier's.
    m.Append(Cone(r * 0.58f, h * 0.55f, 7, kSnow, kSnowShade), Translate(Vec3(0, y + h * 0.47f, 0)));
  }
  return m;
}

MeshData BuildSnowyRock(float size, int seed) {
  MeshData m = BuildRock(size, seed);
  // The flattening applies before the move, so it does not pull the cap down from 0.5 * size.
  m.Append(BuildIcosphere(0.36f * size, 0, kSnow), Translate(Vec3(0.02f * size, 0.5f * size, 0)) * Scale(Vec3(1.0f, 0.42f, 1.0f)));
  return m;
}

MeshData BuildCactus(float height) {
  MeshData m;
  // The proportions are written for a height of 2.4: the trunk's 2.2 and the ball's radius of 0.2
  // add up to it.
  const float k = height / 2.4f;
  const float r = 0.2f * k;
  m.Append(BuildCylinder(r, 2.2f * k, 8, kCactus), Translate(Vec3(0, 1.1f * k, 0)));
  m.Append(BuildIcosphere(r, 0, kCactus), Translate(Vec3(0, 2.2f * k, 0)));
  // Two arms: out, then up.
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    // Unequal arms: the one at -X leaves the trunk lower and rises 0.6 k, the other starts higher
    // and rises 0.5 k.
    const float y = side < 0 ? 0.95f * k : 1.3f * k, reach = 0.45f * k, up = side < 0 ? 0.6f * k : 0.5f * k;
    m.Append(BuildBox(Vec3(reach, 0.26f * k, 0.26f * k), kCactusRib), Translate(Vec3(s * reach * 0.5f, y, 0)));
    m.Append(BuildCylinder(0.13f * k, up, 6, kCactus), Translate(Vec3(s * reach, y + up * 0.5f, 0)));
    m.Append(BuildIcosphere(0.13f * k, 0, kCactus), Translate(Vec3(s * reach, y + up, 0)));
  }
  return m;
}

MeshData BuildDune(float size) {
  MeshData m = BuildIcosphere(0.5f, 1, kDune, false);
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    Vertex& v = m.vertices[i];
    // Comes before MakeFlat, as the factor depends on the vertex index: triangles with their own
    // copies of a corner would be pulled apart.
    v.position *= 0.9f + 0.18f * Hash01(static_cast<int>(i), 5);
  }
  m.MakeFlat();
  for (std::size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
    // A face looking straight up gets the light sand, one looking down the dark, an upright one
    // the middle. This uses the normals from before the squash below.
    const Color c = math::LerpColor(kDune, kDuneLight, 0.5f + 0.5f * m.vertices[t].normal.y);
    for (std::size_t j = 0; j < 3; ++j) m.vertices[t + j].color = c;
  }
  // Long and low, its crest off centre as the wind leaves it.
  m.Transform(Translate(Vec3(0, -0.05f * size, 0)) * Scale(Vec3(size * 1.4f, 0.42f * size, size)) * RotateY(15.0f));
  return m;
}

// Repeats the measures of the BuildStation without arguments in props.cpp, so a change of layout
// belongs in both. The roof rests on the wall's top at 0.4 + 1.5 = 1.9, and its quarter turn lays
// the 2.8 side along Z, 0.2 over each end.
MeshData BuildStation(const StationStyle& style) {
  MeshData m;
  AddBox(m, Vec3(0, 0.2f, 0), Vec3(2.2f, 0.4f, 4.0f), style.platform, false);
  AddBox(m, Vec3(1.12f, 0.41f, 0), Vec3(0.1f, 0.02f, 4.0f), palette::kBrass);
  AddBox(m, Vec3(-0.25f, 0.4f + 0.75f, 0), Vec3(1.4f, 1.5f, 2.4f), style.wall, false);
  m.Append(BuildPrismRoof(Vec3(2.8f, 0.7f, 1.8f), style.roof), Translate(Vec3(-0.25f, 1.9f, 0)) * RotateY(90.0f));
  AddBox(m, Vec3(0.46f, 0.4f + 0.5f, 0), Vec3(0.04f, 1.0f, 0.55f), palette::kWoodDark);
  for (float z : {-0.8f, 0.8f}) AddBox(m, Vec3(0.46f, 1.3f, z), Vec3(0.04f, 0.4f, 0.4f), palette::kWindow);
  for (float z : {-0.5f, 0.5f}) AddBox(m, Vec3(0.9f, 0.4f + 0.55f, z + 1.4f), Vec3(0.06f, 1.1f, 0.06f), palette::kWoodDark);
  AddBox(m, Vec3(0.9f, 1.45f, 1.4f), Vec3(0.08f, 0.35f, 1.3f), style.sign);
  return m;
}

// The values fill StationStyle by position: wall, roof, platform, sign.
StationStyle SnowStation() {
  // A timber lodge under a snow-laden roof.
  return {palette::Hex(0x8A5A3C), kSnow, palette::Hex(0xB8C4D0), palette::Hex(0x2C5C8A)};
}

StationStyle DesertStation() {
  // Adobe walls, a terracotta roof, a sun-bleached board.
  return {palette::Hex(0xE2B07A), palette::Hex(0xB5532E), palette::Hex(0xC9A26E), palette::Hex(0xD9822B)};
}

MeshData BuildGlowDisc(const Color& color) {
  MeshData m = BuildCylinder(1.0f, 0.02f, 20, color);
  return m;
}

}  // namespace art
