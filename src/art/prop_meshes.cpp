/*
 * Registers the game's props with the engine's mesh library, pairing each name with a small
 * function that returns the mesh. The functions capture nothing, so they depend only on the
 * builders and the constants written here. A prop's look variants have names of their own, such as
 * "rock" and "rock_snow".
 */
#include "art/prop_meshes.h"

#include "art/look_props.h"
#include "art/palette.h"
#include "art/props.h"
#include "art/scenery.h"
#include "platform/render/mesh_library.h"

namespace art {
namespace {

// The finish arch spans the levels' track area (two walls 14 apart).
constexpr float kFinishSpan = 14.0f;

}  // namespace

void AddPropMeshes() {
  using eng::MeshLibrary;
  // The lambdas let a builder's default arguments apply and pick the right overload, as with the
  // two forms of BuildStation; a bare function name would do neither.
  MeshLibrary::Add("rail", [] { return BuildRailPiece(); });
  MeshLibrary::Add("locomotive", [] { return BuildLocomotive(); });
  MeshLibrary::Add("carriage", [] { return BuildCarriage(); });
  MeshLibrary::Add("runner", [] { return BuildRunner(); });
  MeshLibrary::Add("rollrail", [] { return BuildRailRoll(); });
  MeshLibrary::Add("coin", [] { return BuildCoin(); });
  MeshLibrary::Add("gem", [] { return BuildGem(palette::kGemCyan); });
  MeshLibrary::Add("gem_pink", [] { return BuildGem(palette::kGemPink); });
  MeshLibrary::Add("gem_purple", [] { return BuildGem(palette::kGemPurple); });
  MeshLibrary::Add("crate", [] { return BuildCrate(); });
  MeshLibrary::Add("station", [] { return BuildStation(); });
  MeshLibrary::Add("sellpoint", [] { return BuildSellPoint(); });
  // One unit across in 12 cells, so the foam ring is a twelfth of the pond's width and stretches
  // with it.
  MeshLibrary::Add("water", [] { return BuildWaterPlane(1.0f, 1.0f, 12, 12); });
  MeshLibrary::Add("pit", [] { return eng::BuildPlane(palette::kPit); });
  MeshLibrary::Add("tree", [] { return BuildTree(); });
  MeshLibrary::Add("rock", [] { return BuildRock(1.0f, 0); });
  // Same size as "rock"; only the seed differs.
  MeshLibrary::Add("rock2", [] { return BuildRock(1.0f, 7); });
  MeshLibrary::Add("bush", [] { return BuildBush(); });
  MeshLibrary::Add("fence", [] { return BuildFenceSection(); });
  MeshLibrary::Add("flag", [] { return BuildFlag(); });
  MeshLibrary::Add("finish", [] { return BuildFinishArch(kFinishSpan); });
  MeshLibrary::Add("bufferstop", [] { return BuildBufferStop(); });
  // What each look puts on the banks and at the end of the line.
  MeshLibrary::Add("pine_snow", [] { return BuildSnowyPine(); });
  // The seeds match "rock" and "rock2", so each snowy rock is the same boulder with a cap added.
  MeshLibrary::Add("rock_snow", [] { return BuildSnowyRock(1.0f, 0); });
  MeshLibrary::Add("rock2_snow", [] { return BuildSnowyRock(1.0f, 7); });
  MeshLibrary::Add("cactus", [] { return BuildCactus(); });
  MeshLibrary::Add("dune", [] { return BuildDune(); });
  MeshLibrary::Add("station_snow", [] { return BuildStation(SnowStation()); });
  MeshLibrary::Add("station_desert", [] { return BuildStation(DesertStation()); });
  MeshLibrary::Add("glow", [] { return BuildGlowDisc(Color(1.0f)); });
}

}  // namespace art
