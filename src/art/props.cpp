#include "art/props.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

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

// A wheel: a short cylinder around the X axis, iron tyre with a steel hub.
void AddWheel(MeshData& m, const Vec3& center, float radius, float width) {
  m.Append(BuildCylinder(radius, width, 10, palette::kIron), Translate(center) * RotateZ(90.0f));
  const float side = center.x > 0 ? 1.0f : -1.0f;
  m.Append(BuildCylinder(radius * 0.45f, 0.02f, 8, palette::kSteelDark),
           Translate(center + Vec3(side * (width * 0.5f + 0.01f), 0, 0)) * RotateZ(90.0f));
}

}  // namespace

MeshData BuildWaterPlane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
  MeshData m;
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  const float dx = sizeX / static_cast<float>(cellsX), dz = sizeZ / static_cast<float>(cellsZ);
  const Vec3 o(-sizeX * 0.5f, 0.0f, -sizeZ * 0.5f);
  for (int iz = 0; iz < cellsZ; ++iz) {
    for (int ix = 0; ix < cellsX; ++ix) {
      const Vec3 p00 = o + Vec3(static_cast<float>(ix) * dx, 0, static_cast<float>(iz) * dz);
      const Vec3 p10 = p00 + Vec3(dx, 0, 0), p01 = p00 + Vec3(0, 0, dz), p11 = p00 + Vec3(dx, 0, dz);
      // A shoreline: the outer ring of cells pale foam, the next shallow
      // water, the middle deep, so a pond reads as water, not a blue slab.
      const int ring = std::min(std::min(ix, cellsX - 1 - ix), std::min(iz, cellsZ - 1 - iz));
      const Color inner = ring == 0   ? palette::kShoreFoam
                          : ring == 1 ? palette::kWaterShallow
                                      : math::LerpColor(palette::kWater, palette::kWaterDeep, ring >= 3 ? 0.6f : 0.2f);
      const Color c0 = math::LerpColor(inner, palette::kWaterShallow, 0.2f * Hash01(ix, iz, 3));
      const Color c1 = math::LerpColor(inner, palette::kWaterShallow, 0.2f * Hash01(ix, iz, 4));
      m.AddTriangle(p00, p01, p11, c0);
      m.AddTriangle(p00, p11, p10, c1);
    }
  }
  return m;
}

// ---- Track and train -------------------------------------------------------

MeshData BuildRailPiece() {
  MeshData m;
  const float sleeperDepth = 0.26f;
  // Two sleepers at +-0.25: with pieces one unit apart every sleeper is 0.5
  // from the next, so the track reads as evenly spaced.
  for (float z : {-0.25f, 0.25f})
    AddBox(m, Vec3(0, rail::kSleeperTop * 0.5f, z), Vec3(rail::kWidth, rail::kSleeperTop, sleeperDepth),
           z < 0 ? palette::kWood : palette::kWoodDark, false);
  const float webTop = rail::kRailTop - 0.045f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * rail::kGauge * 0.5f;
    AddBox(m, Vec3(x, (rail::kSleeperTop + webTop) * 0.5f, 0), Vec3(0.06f, webTop - rail::kSleeperTop, rail::kLength),
           palette::kSteelDark, false);
    AddBox(m, Vec3(x, (webTop + rail::kRailTop) * 0.5f, 0), Vec3(0.12f, rail::kRailTop - webTop, rail::kLength),
           palette::kSteel, false);
  }
  return m;
}

MeshData BuildLocomotive() {
  MeshData m;
  const float wheelR = 0.3f;
  const float axleY = rail::kRailTop + wheelR;
  // Chassis and buffer beams.
  AddBox(m, Vec3(0, axleY + 0.05f, 0), Vec3(1.15f, 0.22f, 3.1f), palette::kIron);
  AddBox(m, Vec3(0, axleY + 0.02f, 1.58f), Vec3(1.35f, 0.22f, 0.1f), palette::kLocoRedDark);
  AddBox(m, Vec3(0, axleY + 0.02f, -1.58f), Vec3(1.35f, 0.22f, 0.1f), palette::kLocoRedDark);
  for (float z : {-1.0f, 0.0f, 1.0f})
    for (float x : {-0.6f, 0.6f}) AddWheel(m, Vec3(x, axleY, z), wheelR, 0.14f);
  // Boiler lying along +Z with a smoke-box front.
  const float boilerY = axleY + 0.6f;
  m.Append(BuildCylinder(0.48f, 1.9f, 12, palette::kLocoRed), Translate(Vec3(0, boilerY, 0.45f)) * RotateX(90.0f));
  m.Append(BuildCylinder(0.5f, 0.08f, 12, palette::kBrass), Translate(Vec3(0, boilerY, 0.05f)) * RotateX(90.0f));
  m.Append(BuildCylinder(0.5f, 0.08f, 12, palette::kBrass), Translate(Vec3(0, boilerY, 0.95f)) * RotateX(90.0f));
  m.Append(BuildCylinder(0.44f, 0.14f, 12, palette::kIron), Translate(Vec3(0, boilerY, 1.43f)) * RotateX(90.0f));
  // Chimney with a flared top, steam dome, headlamp.
  m.Append(BuildCylinder(0.14f, 0.55f, 8, palette::kIron), Translate(Vec3(0, boilerY + 0.6f, 1.05f)));
  m.Append(BuildCylinder(0.22f, 0.14f, 8, palette::kIron), Translate(Vec3(0, boilerY + 0.88f, 1.05f)));
  m.Append(BuildIcosphere(0.2f, 1, palette::kBrass), Translate(Vec3(0, boilerY + 0.45f, 0.45f)));
  AddBox(m, Vec3(0, boilerY + 0.1f, 1.53f), Vec3(0.22f, 0.2f, 0.1f), palette::kBrass);
  // Cab at the rear: walls, windows, overhanging roof.
  const float cabZ = -0.95f, cabBottom = axleY + 0.16f, cabH = 1.15f;
  AddBox(m, Vec3(0, cabBottom + cabH * 0.5f, cabZ), Vec3(1.25f, cabH, 1.1f), palette::kLocoRed, false);
  for (float x : {-0.63f, 0.63f})
    AddBox(m, Vec3(x, cabBottom + cabH * 0.68f, cabZ), Vec3(0.02f, 0.36f, 0.6f), palette::kWindow);
  AddBox(m, Vec3(0, cabBottom + cabH * 0.68f, cabZ + 0.56f), Vec3(0.8f, 0.3f, 0.02f), palette::kWindow);
  AddBox(m, Vec3(0, cabBottom + cabH + 0.06f, cabZ), Vec3(1.45f, 0.12f, 1.35f), palette::kCabRoof);
  AddBox(m, Vec3(0, cabBottom + 0.08f, cabZ), Vec3(1.3f, 0.16f, 1.15f), palette::kLocoRedDark);
  // Cow-catcher: a wedge under the front beam.
  const float fz = 1.63f, fy = rail::kRailTop + 0.02f;
  const Vec3 inside(0, fy + 0.12f, fz - 0.05f);
  const Vec3 tl(-0.6f, fy + 0.3f, fz), tr(0.6f, fy + 0.3f, fz), bl(-0.6f, fy, fz + 0.3f), br(0.6f, fy, fz + 0.3f);
  const Vec3 ll(-0.6f, fy, fz), lr(0.6f, fy, fz);
  AddQuadOutward(m, tl, tr, br, bl, inside, palette::kIron);
  AddTriangleOutward(m, tl, bl, ll, inside, palette::kIron);
  AddTriangleOutward(m, tr, br, lr, inside, palette::kIron);
  return m;
}

MeshData BuildCarriage() {
  MeshData m;
  const float wheelR = 0.26f;
  const float axleY = rail::kRailTop + wheelR;
  const float floorT = 0.14f, len = 2.3f, wid = 1.3f;
  const float floorMid = kCarriageFloorY - floorT * 0.5f;
  AddBox(m, Vec3(0, axleY + 0.04f, 0), Vec3(1.05f, 0.18f, len - 0.3f), palette::kIron);
  AddBox(m, Vec3(0, floorMid, 0), Vec3(wid, floorT, len), palette::kWagonBlueDark);
  for (float z : {-0.7f, 0.7f})
    for (float x : {-0.56f, 0.56f}) AddWheel(m, Vec3(x, axleY, z), wheelR, 0.12f);
  // Low walls so cargo shows above them; a darker top rail frames the load.
  const float wallH = 0.34f, wallT = 0.08f, wallY = kCarriageFloorY + wallH * 0.5f;
  for (float x : {-1.0f, 1.0f}) {
    AddBox(m, Vec3(x * (wid - wallT) * 0.5f, wallY, 0), Vec3(wallT, wallH, len), palette::kWagonBlue, false);
    AddBox(m, Vec3(x * (wid - wallT) * 0.5f, kCarriageFloorY + wallH + 0.03f, 0), Vec3(wallT + 0.04f, 0.06f, len + 0.04f),
           palette::kWagonBlueDark);
  }
  for (float z : {-1.0f, 1.0f}) {
    AddBox(m, Vec3(0, wallY, z * (len - wallT) * 0.5f), Vec3(wid - 2 * wallT, wallH, wallT), palette::kWagonBlue, false);
    AddBox(m, Vec3(0, kCarriageFloorY + wallH + 0.03f, z * (len - wallT) * 0.5f), Vec3(wid, 0.06f, wallT + 0.04f),
           palette::kWagonBlueDark);
  }
  // Couplers.
  AddBox(m, Vec3(0, axleY + 0.04f, len * 0.5f + 0.12f), Vec3(0.12f, 0.1f, 0.25f), palette::kIron);
  AddBox(m, Vec3(0, axleY + 0.04f, -len * 0.5f - 0.12f), Vec3(0.12f, 0.1f, 0.25f), palette::kIron);
  return m;
}

// ---- Runner ----------------------------------------------------------------

namespace {
// Joint positions in the runner's space (standing pose).
constexpr float kHipY = 0.72f;
constexpr float kHipX = 0.12f;
constexpr float kShoulderY = 1.22f;
constexpr float kShoulderX = 0.3f;
constexpr float kNeckY = 1.3f;
}  // namespace

MeshData BuildRunnerPart(RunnerPart part) {
  MeshData m;
  switch (part) {
    case RunnerPart::Torso:  // pivot at the hips' centre
      AddBox(m, Vec3(0, 0.06f, 0), Vec3(0.44f, 0.16f, 0.26f), palette::kTrousers);
      AddBox(m, Vec3(0, 0.35f, 0), Vec3(0.48f, 0.44f, 0.28f), palette::kShirt);
      AddBox(m, Vec3(0, 0.55f, 0), Vec3(0.52f, 0.06f, 0.3f), Shade(palette::kShirt, 0.9f));
      break;
    case RunnerPart::Head:  // pivot at the neck
      AddBox(m, Vec3(0, 0.04f, 0), Vec3(0.12f, 0.08f, 0.12f), palette::kSkin);
      m.Append(BuildIcosphere(0.17f, 1, palette::kSkin), Translate(Vec3(0, 0.2f, 0)));
      // Hair cap sits high and toward the back so the face stays visible from behind-above.
      m.Append(BuildIcosphere(0.175f, 1, palette::kHair), Translate(Vec3(0, 0.25f, -0.03f)) * Scale(Vec3(1.02f, 0.75f, 1.0f)));
      break;
    case RunnerPart::LeftArm:
    case RunnerPart::RightArm:  // pivot at the shoulder, hanging down -Y
      AddBox(m, Vec3(0, -0.14f, 0), Vec3(0.13f, 0.28f, 0.13f), palette::kShirt);
      AddBox(m, Vec3(0, -0.38f, 0), Vec3(0.11f, 0.22f, 0.11f), palette::kSkin);
      AddBox(m, Vec3(0, -0.51f, 0), Vec3(0.12f, 0.08f, 0.12f), Shade(palette::kSkin, 0.92f));
      break;
    case RunnerPart::LeftLeg:
    case RunnerPart::RightLeg:  // pivot at the hip joint, hanging down -Y
      AddBox(m, Vec3(0, -0.3f, 0), Vec3(0.17f, 0.6f, 0.19f), palette::kTrousers);
      AddBox(m, Vec3(0, -kHipY + 0.06f, 0.04f), Vec3(0.18f, 0.12f, 0.3f), palette::kShoes, false);
      break;
  }
  return m;
}

RunnerPose PoseRunner(float phase, float stride) {
  phase -= std::floor(phase);
  stride = math::Clamp01(stride);
  const float s = std::sin(2.0f * kPi * phase);
  const float swing = 42.0f * stride * s;
  // Two steps per stride: the body is highest mid-step.
  const float bob = 0.07f * stride * std::fabs(std::cos(2.0f * kPi * phase));
  const float lean = 9.0f * stride;

  RunnerPose pose;
  const Mat4 hips = Translate(Vec3(0, kHipY + bob, 0));
  const Mat4 torso = hips * RotateX(lean);  // positive X rotation tips the top toward +Z
  auto idx = [](RunnerPart p) { return static_cast<size_t>(p); };
  pose.parts[idx(RunnerPart::Torso)] = torso;
  pose.parts[idx(RunnerPart::Head)] = torso * Translate(Vec3(0, kNeckY - kHipY, 0)) * RotateX(-lean * 0.6f);
  // Arms swing against the legs; elbows are not modelled.
  pose.parts[idx(RunnerPart::LeftArm)] =
      torso * Translate(Vec3(-kShoulderX, kShoulderY - kHipY, 0)) * RotateX(swing * 1.1f) * RotateZ(-6.0f);
  pose.parts[idx(RunnerPart::RightArm)] =
      torso * Translate(Vec3(kShoulderX, kShoulderY - kHipY, 0)) * RotateX(-swing * 1.1f) * RotateZ(6.0f);
  pose.parts[idx(RunnerPart::LeftLeg)] = hips * Translate(Vec3(-kHipX, 0, 0)) * RotateX(-swing);
  pose.parts[idx(RunnerPart::RightLeg)] = hips * Translate(Vec3(kHipX, 0, 0)) * RotateX(swing);
  return pose;
}

MeshData BuildRunner(float phase, float stride) {
  const RunnerPose pose = PoseRunner(phase, stride);
  MeshData m;
  for (int i = 0; i < kRunnerPartCount; ++i)
    m.Append(BuildRunnerPart(static_cast<RunnerPart>(i)), pose.parts[static_cast<size_t>(i)]);
  return m;
}

// ---- Pick-ups and places ---------------------------------------------------

MeshData BuildCoin() {
  MeshData m;
  m.Append(BuildCylinder(0.35f, 0.08f, 14, palette::kGoldDark), RotateX(90.0f));
  // Raised faces in the lighter gold read as a coin rather than a washer.
  m.Append(BuildCylinder(0.27f, 0.1f, 14, palette::kGold), RotateX(90.0f));
  AddBox(m, Vec3(0, 0, 0), Vec3(0.08f, 0.26f, 0.12f), palette::kGoldDark);
  return m;
}

MeshData BuildGem(const Color& color) {
  MeshData m;
  const int sides = 8;
  const float girdleR = 0.3f, tableR = 0.17f, crownH = 0.16f, pavilionH = 0.4f;
  const float y0 = 0.06f;  // centres the gem's height on the origin
  const Vec3 inside(0, y0, 0);
  const Vec3 bottom(0, y0 - pavilionH, 0), tableCenter(0, y0 + crownH, 0);
  auto Ring = [&](int k, float r, float y, float offset) {
    const float a = 2.0f * kPi * (static_cast<float>(k) + offset) / static_cast<float>(sides);
    return Vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int k = 0; k < sides; ++k) {
    // Alternating light and dark facets give the sparkle without textures.
    const Color light = Color(glm::min(Vec3(color) * 1.18f, Vec3(1.0f)), color.w);
    const Color dark = Shade(color, 0.8f);
    const Color facet = (k % 2 == 0) ? light : color;
    const Vec3 g0 = Ring(k, girdleR, y0, 0), g1 = Ring(k + 1, girdleR, y0, 0);
    const Vec3 t0 = Ring(k, tableR, y0 + crownH, 0.5f), tm = Ring(k - 1, tableR, y0 + crownH, 0.5f);
    AddTriangleOutward(m, g0, g1, t0, inside, facet);
    AddTriangleOutward(m, g0, t0, tm, inside, (k % 2 == 0) ? color : light);
    AddTriangleOutward(m, g0, g1, bottom, inside, (k % 2 == 0) ? dark : color);
    AddTriangleOutward(m, tableCenter, t0, tm, inside, light);
  }
  return m;
}

MeshData BuildCrate(float size) {
  MeshData m;
  const float h = size * 0.5f;
  AddBox(m, Vec3(0, h, 0), Vec3(size * 0.96f), palette::kCrate);
  // Edge planks, slightly proud of the faces.
  const float t = size * 0.12f;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) AddBox(m, Vec3(x * (h - t * 0.5f), h, z * (h - t * 0.5f)), Vec3(t, size, t), palette::kCrateDark);
  for (float y : {t * 0.5f, size - t * 0.5f}) {
    for (float x : {-1.0f, 1.0f}) AddBox(m, Vec3(x * (h - t * 0.5f), y, 0), Vec3(t, t, size), palette::kCrateDark);
    for (float z : {-1.0f, 1.0f}) AddBox(m, Vec3(0, y, z * (h - t * 0.5f)), Vec3(size, t, t), palette::kCrateDark);
  }
  return m;
}

MeshData BuildStation() {
  MeshData m;
  // Platform along Z beside the track (the track runs at x = 0 past the +X edge).
  AddBox(m, Vec3(0, 0.2f, 0), Vec3(2.2f, 0.4f, 4.0f), palette::kPlatform, false);
  AddBox(m, Vec3(1.12f, 0.41f, 0), Vec3(0.1f, 0.02f, 4.0f), palette::kBrass);  // safety line
  // Building.
  AddBox(m, Vec3(-0.25f, 0.4f + 0.75f, 0), Vec3(1.4f, 1.5f, 2.4f), palette::kWallCream, false);
  m.Append(BuildPrismRoof(Vec3(2.8f, 0.7f, 1.8f), palette::kRoof), Translate(Vec3(-0.25f, 1.9f, 0)) * RotateY(90.0f));
  AddBox(m, Vec3(0.46f, 0.4f + 0.5f, 0), Vec3(0.04f, 1.0f, 0.55f), palette::kWoodDark);  // door
  for (float z : {-0.8f, 0.8f}) AddBox(m, Vec3(0.46f, 1.3f, z), Vec3(0.04f, 0.4f, 0.4f), palette::kWindow);
  // Sign on two posts.
  for (float z : {-0.5f, 0.5f}) AddBox(m, Vec3(0.9f, 0.4f + 0.55f, z + 1.4f), Vec3(0.06f, 1.1f, 0.06f), palette::kWoodDark);
  AddBox(m, Vec3(0.9f, 1.45f, 1.4f), Vec3(0.08f, 0.35f, 1.3f), palette::kSignGreen);
  return m;
}

MeshData BuildSellPoint() {
  MeshData m;
  m.Append(BuildCylinder(1.35f, 0.06f, 16, palette::kSellRing), Translate(Vec3(0, 0.03f, 0)));
  m.Append(BuildCylinder(1.15f, 0.08f, 16, palette::kSellPad), Translate(Vec3(0, 0.04f, 0)));
  // Post with a coin sign, set back so it does not hide what lands on the pad.
  AddBox(m, Vec3(0, 0.9f, -1.2f), Vec3(0.1f, 1.8f, 0.1f), palette::kWoodDark);
  m.Append(BuildCylinder(0.42f, 0.1f, 14, palette::kGoldDark), Translate(Vec3(0, 1.9f, -1.2f)) * RotateX(90.0f));
  m.Append(BuildCylinder(0.32f, 0.12f, 14, palette::kGold), Translate(Vec3(0, 1.9f, -1.2f)) * RotateX(90.0f));
  return m;
}

MeshData BuildTree(float height) {
  MeshData m;
  const float k = height / 2.6f;
  // The trunk's ends are hidden in the ground and the crown: sides only,
  // since levels draw hundreds of trees.
  const float r = 0.12f * k, top = 0.9f * k;
  for (int i = 0; i < 6; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / 6.0f, a1 = 2.0f * kPi * static_cast<float>(i + 1) / 6.0f;
    const Vec3 p0(r * std::cos(a0), 0, r * std::sin(a0)), p1(r * std::cos(a1), 0, r * std::sin(a1));
    AddQuadOutward(m, p0, p1, p1 + Vec3(0, top, 0), p0 + Vec3(0, top, 0), Vec3(0, top * 0.5f, 0), palette::kWoodDark);
  }
  m.Append(BuildIcosphere(0.75f * k, 0, palette::kGrassDark), Translate(Vec3(0, 1.35f * k, 0)) * Scale(Vec3(1, 0.9f, 1)));
  m.Append(BuildIcosphere(0.5f * k, 0, palette::kHill), Translate(Vec3(0.1f * k, 2.05f * k, -0.05f * k)) * RotateY(30.0f));
  return m;
}

}  // namespace art
