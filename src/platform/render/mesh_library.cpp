/*
 * Holds one process-wide table from mesh name to builder, seeded with four primitives and grown by
 * Add, which LoadModel also goes through. An id is a position in that table, and nothing here
 * removes or reorders entries. MeshName turns an authored name into such an id or throws.
 */
#include "platform/render/mesh_library.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/data/scene_loader.h"
#include "platform/render/gltf_model.h"
#include "platform/render/primitives.h"

namespace eng {
namespace {

struct MeshEntry {
  std::string name;
  MeshLibrary::Builder build;
};

struct MeshStore {
  std::vector<MeshEntry> entries;
  std::vector<std::string> names;  // the same, for Names()
};

// The table is built on the first call, so code that adds meshes during static initialisation
// still finds the primitives already at ids 0 to 3.
MeshStore& Meshes() {
  static MeshStore lib = [] {
    MeshStore l;
    const auto add = [&](const char* name, MeshLibrary::Builder build) {
      l.entries.push_back(MeshEntry{name, std::move(build)});
      l.names.emplace_back(name);
    };
    add("box", [] { return BuildBox(Vec3(1.0f), Color(1.0f)); });
    add("sphere", [] { return BuildIcosphere(0.5f, 1, Color(1.0f)); });
    add("cylinder", [] { return BuildCylinder(0.5f, 1.0f, 12, Color(1.0f)); });
    add("plane", [] { return BuildPlane(Color(1.0f)); });
    return l;
  }();
  return lib;
}

const std::vector<MeshEntry>& MeshEntries() { return Meshes().entries; }

}  // namespace

int MeshLibrary::Add(std::string name, Builder build) {
  if (name.empty()) throw std::invalid_argument("a mesh needs a name");
  if (Find(name) >= 0) throw std::invalid_argument("mesh \"" + name + "\" is already in the library");
  MeshStore& lib = Meshes();
  // The name is copied here before the next line moves it away. Both vectors must grow together,
  // as one id indexes either.
  lib.names.push_back(name);
  lib.entries.push_back(MeshEntry{std::move(name), std::move(build)});
  return static_cast<int>(lib.entries.size()) - 1;
}

int MeshLibrary::Find(std::string_view name) {
  const auto& e = MeshEntries();
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i].name == name) return static_cast<int>(i);
  return -1;
}

int MeshLibrary::Count() { return static_cast<int>(MeshEntries().size()); }

// A negative id such as -1 becomes a huge size_t, so at() throws for it as it does for an id past
// the end.
const std::string& MeshLibrary::Name(int id) { return MeshEntries().at(static_cast<size_t>(id)).name; }

const std::vector<std::string>& MeshLibrary::Names() { return Meshes().names; }

MeshData MeshLibrary::Build(int id) { return MeshEntries().at(static_cast<size_t>(id)).build(); }

std::string MeshLibrary::NameList() {
  std::string out;
  for (const std::string& n : Names()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

bool MeshLibrary::IsModelPath(std::string_view name) { return name.ends_with(".glb") || name.ends_with(".gltf"); }

int MeshLibrary::LoadModel(const std::string& assetPath) {
  // The key is the path exactly as spelled, so two spellings of one file are read and added
  // separately.
  if (const int id = Find(assetPath); id >= 0) return id;
  // Read now, so a broken file is refused with the scene that names it;
  // drawing builds copies of the kept mesh.
  auto mesh = std::make_shared<const MeshData>(LoadGltfModel(AssetPath(assetPath)));
  // The builder shares ownership of the mesh, which keeps it alive as long as the table entry.
  return Add(assetPath, [mesh] { return *mesh; });
}

// The member name is declared before id and so is already set when the error message uses it.
MeshName::MeshName(std::string_view meshName) : name(meshName), id(MeshLibrary::Find(meshName)) {
  if (id < 0)
    throw std::invalid_argument("unknown mesh \"" + name + "\" (known: " + MeshLibrary::NameList() + ")");
}

}  // namespace eng
