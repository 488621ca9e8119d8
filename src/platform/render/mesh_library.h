#pragma once
// The meshes scene data can name: the engine's primitives ("box", "sphere",
// "cylinder", "plane", white and unit sized for tinting and scaling), what
// the game adds at start-up (its props), and model files. A name maps to a
// builder; the CPU mesh is built on request and uploaded by whoever draws
// it, so the library itself needs no OpenGL and scene files are checked
// headless. Indices are handed out in the order names are added and stay
// valid for the life of the process.
//
// MeshName is the authored field type: reading an unknown name refuses the
// document with the list of known names; a name ending in .gltf or .glb is
// a model file under the asset root, loaded then (a broken one refuses the
// document with the file and the reason).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/field_ops.h"
#include "platform/render/mesh.h"

namespace eng {

class MeshLibrary {
public:
  using Builder = std::function<MeshData()>;
  // Adds a named mesh and returns its index; throws std::invalid_argument
  // for a name already taken.
  static int Add(std::string name, Builder build);
  // The mesh's index, or -1 for a name the library does not know.
  static int Find(std::string_view name);
  static int Count();
  static const std::string& Name(int id);  // throws std::out_of_range
  // Every name, in index order.
  static const std::vector<std::string>& Names();
  // Builds the mesh; throws std::out_of_range for a bad index.
  static MeshData Build(int id);
  // "box, sphere, ..." for error messages.
  static std::string NameList();

  // A model file (.gltf or .glb, see gltf_model.h) named by its path under
  // the asset root, e.g. "models/crate.glb": read and added under that name
  // the first time, its index after. Throws ModelError naming the file and
  // what is wrong with it.
  static int LoadModel(const std::string& assetPath);
  static bool IsModelPath(std::string_view name);
};

// A library mesh chosen by name; id -1 is none.
struct MeshName {
  std::string name;
  int id = -1;

  MeshName() = default;
  // Throws std::invalid_argument naming the unknown mesh.
  explicit MeshName(std::string_view meshName);
  bool Valid() const { return id >= 0; }
};

template <>
struct FieldCodec<MeshName> {
  static void Read(const nlohmann::json& j, MeshName& m, LoadContext& ctx);
  static nlohmann::json Write(const MeshName& m);
  static void Remap(MeshName&, const RemapTable&) {}
};
extern template struct FieldOpsOf<MeshName>;  // compiled once, beside the codec

}  // namespace eng
