#include "platform/render/mesh_library.h"

#include <functional>
#include <stdexcept>

#include "art/props.h"
#include "art/palette.h"
#include "art/scenery.h"

namespace eng {
namespace {

// The finish arch spans the levels' track area (two walls 14 apart).
constexpr float kFinishSpan = 14.0f;

struct Entry {
  std::string name;
  std::function<MeshData()> build;
};

// Primitives are white, unit sized and centred, for tinting and scaling in
// scene data; props carry their palette colours.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"box", [] { return BuildBox(Vec3(1.0f), Color(1.0f)); }},
      {"sphere", [] { return BuildIcosphere(0.5f, 1, Color(1.0f)); }},
      {"cylinder", [] { return BuildCylinder(0.5f, 1.0f, 12, Color(1.0f)); }},
      {"plane", [] { return BuildPlane(Color(1.0f)); }},
      {"rail", [] { return BuildRailPiece(); }},
      {"locomotive", [] { return BuildLocomotive(); }},
      {"carriage", [] { return BuildCarriage(); }},
      {"runner", [] { return BuildRunner(); }},
      {"rollrail", [] { return BuildRailRoll(); }},
      {"coin", [] { return BuildCoin(); }},
      {"gem", [] { return BuildGem(palette::kGemCyan); }},
      {"gem_pink", [] { return BuildGem(palette::kGemPink); }},
      {"gem_purple", [] { return BuildGem(palette::kGemPurple); }},
      {"crate", [] { return BuildCrate(); }},
      {"station", [] { return BuildStation(); }},
      {"sellpoint", [] { return BuildSellPoint(); }},
      {"water", [] { return BuildWaterPlane(1.0f, 1.0f, 4, 4); }},
      {"pit", [] { return BuildPlane(palette::kPit); }},
      {"tree", [] { return BuildTree(); }},
      {"rock", [] { return BuildRock(1.0f, 0); }},
      {"rock2", [] { return BuildRock(1.0f, 7); }},
      {"bush", [] { return BuildBush(); }},
      {"fence", [] { return BuildFenceSection(); }},
      {"flag", [] { return BuildFlag(); }},
      {"finish", [] { return BuildFinishArch(kFinishSpan); }},
      {"bufferstop", [] { return BuildBufferStop(); }},
  };
  return entries;
}

}  // namespace

int MeshLibrary::Find(std::string_view name) {
  const auto& e = Entries();
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i].name == name) return static_cast<int>(i);
  return -1;
}

int MeshLibrary::Count() { return static_cast<int>(Entries().size()); }

const std::string& MeshLibrary::Name(int id) { return Entries().at(static_cast<size_t>(id)).name; }

const std::vector<std::string>& MeshLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

MeshData MeshLibrary::Build(int id) { return Entries().at(static_cast<size_t>(id)).build(); }

std::string MeshLibrary::NameList() {
  std::string out;
  for (const std::string& n : Names()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

MeshName::MeshName(std::string_view meshName) : name(meshName), id(MeshLibrary::Find(meshName)) {
  if (id < 0)
    throw std::invalid_argument("unknown mesh \"" + name + "\" (known: " + MeshLibrary::NameList() + ")");
}

void FieldCodec<MeshName>::Read(const nlohmann::json& j, MeshName& m, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a mesh name (" + MeshLibrary::NameList() + ")");
  const std::string name = j.get<std::string>();
  const int id = MeshLibrary::Find(name);
  if (id < 0) ctx.Fail("unknown mesh \"" + name + "\" (known: " + MeshLibrary::NameList() + ")");
  m.name = name;
  m.id = id;
}

}  // namespace eng
