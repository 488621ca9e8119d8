#include "art/scenery.h"

#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "art/props.h"
#include "art/palette.h"
#include "platform/render/model_matrix.h"

namespace art {

using namespace eng;
using model::RotateX;
using model::RotateY;
using model::RotateZ;
using model::Scale;
using model::Translate;

namespace {

// Axis-aligned quads on a plane of constant z or y, wound to face the given way.
void AddQuadFacingZ(MeshData& m, float x0, float y0, float x1, float y1, float z, bool towardMinusZ, const Color& c) {
  const Vec3 a(x0, y0, z), b(x0, y1, z), d(x1, y0, z), e(x1, y1, z);
  if (towardMinusZ)
    m.AddQuad(a, b, e, d, c);
  else
    m.AddQuad(a, d, e, b, c);
}
void AddQuadFacingUp(MeshData& m, float x0, float z0, float x1, float z1, float y, const Color& c) {
  m.AddQuad(Vec3(x0, y, z0), Vec3(x0, y, z1), Vec3(x1, y, z1), Vec3(x1, y, z0), c);
}

// A thin sheet seen from both sides.
void AddTwoSidedTriangle(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  m.AddTriangle(a, b, c, color);
  m.AddTriangle(a, c, b, color);
}

}  // namespace

MeshData BuildRock(float size, int seed) {
  // A lumpy icosahedron: shared corners pushed in and out before the facets
  // are split, so neighbouring faces stay joined. Twenty faces: levels
  // scatter many.
  MeshData m = BuildIcosphere(0.5f, 0, palette::kRock, false);
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    Vertex& v = m.vertices[i];
    v.position *= 0.8f + 0.35f * Hash01(static_cast<int>(i), seed + 11);
  }
  m.MakeFlat();
  for (std::size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
    // Faces turned up catch more light in the palette too: a sunlit top.
    const float up = m.vertices[t].normal.y;
    const Color c = math::LerpColor(palette::kRockDark, palette::kRock, 0.45f + 0.35f * up + 0.2f * Hash01(static_cast<int>(t), seed));
    for (std::size_t k = 0; k < 3; ++k) m.vertices[t + k].color = c;
  }
  m.Transform(Translate(Vec3(0, 0.26f * size, 0)) * Scale(Vec3(size, 0.68f * size, size)));
  return m;
}

MeshData BuildBush(float size) {
  MeshData m;
  const float s = size;
  m.Append(BuildIcosphere(0.34f * s, 0, palette::kBush), Translate(Vec3(-0.17f * s, 0.3f * s, 0.02f * s)));
  m.Append(BuildIcosphere(0.3f * s, 0, palette::kGrassDark), Translate(Vec3(0.19f * s, 0.27f * s, -0.06f * s)));
  m.Append(BuildIcosphere(0.28f * s, 0, palette::kBushLight), Translate(Vec3(0.02f * s, 0.52f * s, 0.04f * s)));
  return m;
}

MeshData BuildFenceSection() {
  MeshData m;
  const float h = fence::kHeight, half = fence::kSectionLength * 0.5f;
  // The post reaches below the ground so a section on a slope never floats.
  AddBox(m, Vec3(0, (h - 0.3f) * 0.5f, 0), Vec3(0.16f, h + 0.3f, 0.16f), palette::kFenceDark, false);
  // Rails: top and both sides only. Their ends meet the next section and
  // their undersides face the ground; levels lay hundreds of sections.
  const float t = 0.035f, rh = 0.065f;
  for (float y : {0.4f, 0.76f}) {
    const Vec3 a(-t, y + rh, -half), b(-t, y + rh, half), c(t, y + rh, half), d(t, y + rh, -half);
    m.AddQuad(a, b, c, d, palette::kFence);
    m.AddQuad(Vec3(t, y - rh, -half), d, c, Vec3(t, y - rh, half), palette::kFence);
    m.AddQuad(Vec3(-t, y - rh, half), b, a, Vec3(-t, y - rh, -half), Shade(palette::kFence, 0.97f));
  }
  return m;
}

MeshData BuildFlag() {
  MeshData m;
  m.Append(BuildCylinder(0.05f, 2.4f, 6, palette::kSellRing), Translate(Vec3(0, 1.2f, 0)));
  m.Append(BuildIcosphere(0.09f, 0, palette::kGold), Translate(Vec3(0, 2.45f, 0)));
  AddTwoSidedTriangle(m, Vec3(0.05f, 2.35f, 0), Vec3(0.05f, 1.75f, 0), Vec3(0.9f, 2.05f, 0), palette::kBanner);
  return m;
}

MeshData BuildFinishArch(float span) {
  MeshData m;
  const float half = span * 0.5f;
  const float postH = 4.6f, bannerLo = 3.5f, bannerHi = 4.5f, depth = 0.22f;
  // Posts striped red and white, like a race gate.
  for (float x : {-half - 0.15f, half + 0.15f}) {
    const int bands = 6;
    for (int k = 0; k < bands; ++k) {
      const float y0 = postH * static_cast<float>(k) / bands, y1 = postH * static_cast<float>(k + 1) / bands;
      AddBox(m, Vec3(x, (y0 + y1) * 0.5f, 0), Vec3(0.4f, y1 - y0, 0.4f), k % 2 ? palette::kSellRing : palette::kBanner,
             k == 0 ? false : true);
    }
    m.Append(BuildIcosphere(0.3f, 1, palette::kGold), Translate(Vec3(x, postH + 0.22f, 0)));
  }
  // The banner: a red board with two rows of checks on both faces.
  AddBox(m, Vec3(0, (bannerLo + bannerHi) * 0.5f, 0), Vec3(span, bannerHi - bannerLo, depth), palette::kBanner);
  const float cell = 0.4f, rowLo = bannerLo + 0.1f;
  const int columns = static_cast<int>((span - 0.4f) / cell);
  const float x0 = -static_cast<float>(columns) * cell * 0.5f;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < columns; ++col) {
      const Color c = (row + col) % 2 ? palette::kChecker : palette::kSellRing;
      const float ax = x0 + static_cast<float>(col) * cell, ay = rowLo + static_cast<float>(row) * cell;
      AddQuadFacingZ(m, ax, ay, ax + cell, ay + cell, -depth * 0.5f - 0.01f, true, c);
      AddQuadFacingZ(m, ax, ay, ax + cell, ay + cell, depth * 0.5f + 0.01f, false, c);
    }
  }
  // The line on the ground, where the run counts as finished.
  const float g = 0.5f;
  const int across = static_cast<int>(span / g);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < across; ++col) {
      const float ax = -half + static_cast<float>(col) * g, az = -g + static_cast<float>(row) * g;
      AddQuadFacingUp(m, ax, az, ax + g, az + g, 0.03f, (row + col) % 2 ? palette::kChecker : palette::kSellRing);
    }
  return m;
}

MeshData BuildBufferStop() {
  MeshData m;
  AddBox(m, Vec3(0, 0.1f, 0.1f), Vec3(1.9f, 0.2f, 0.5f), palette::kWoodDark, false);
  for (float x : {-0.6f, 0.6f}) {
    AddBox(m, Vec3(x, 0.42f, 0), Vec3(0.14f, 0.84f, 0.14f), palette::kIron, false);
    // A strut bracing the post from behind.
    AddBox(m, Translate(Vec3(x, 0.4f, 0.38f)) * RotateX(-42.0f) * Scale(Vec3(0.12f, 0.12f, 1.05f)), palette::kIron);
  }
  AddBox(m, Vec3(0, 0.8f, 0), Vec3(1.8f, 0.36f, 0.26f), palette::kLocoRed);
  for (float x : {-0.45f, 0.0f, 0.45f})
    AddBox(m, Vec3(x, 0.8f, -0.135f), Vec3(0.16f, 0.37f, 0.02f), palette::kSellRing);
  for (float x : {-0.55f, 0.55f}) {
    m.Append(BuildCylinder(0.11f, 0.26f, 8, palette::kIron), Translate(Vec3(x, 0.8f, -0.25f)) * RotateX(90.0f));
    m.Append(BuildCylinder(0.15f, 0.05f, 8, palette::kBrass), Translate(Vec3(x, 0.8f, -0.39f)) * RotateX(90.0f));
  }
  return m;
}

MeshData BuildRailRoll() {
  // Built around Y, then laid along X.
  MeshData y;
  y.Append(BuildCylinder(0.08f, 0.7f, 8, palette::kWoodDark));
  y.Append(BuildCylinder(0.23f, 0.5f, 12, palette::kSteel));
  for (float at : {-0.16f, 0.0f, 0.16f})
    y.Append(BuildCylinder(0.235f, 0.045f, 12, palette::kSteelDark), Translate(Vec3(0, at, 0)));
  for (float at : {-0.28f, 0.28f}) y.Append(BuildCylinder(0.26f, 0.06f, 12, palette::kWood), Translate(Vec3(0, at, 0)));
  MeshData m;
  m.Append(y, RotateZ(90.0f));
  return m;
}

}  // namespace art
