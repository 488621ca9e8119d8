#pragma once
// A model drawn as rigid parts posed together, such as a character whose
// limbs swing: each part is built around its joint and a pose function
// places every part in the model's space. Models are added by name at
// start-up (the game adds its runner) and named in scene data by
// PartsModelRenderer.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/field_ops.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace eng {

struct PartsModel {
  std::vector<MeshData> parts;
  // One matrix per part, at `phase` (0..1 through one cycle, wrapping) and
  // `amount` (0 at rest .. 1 the full motion).
  std::function<void(float phase, float amount, std::vector<Mat4>& out)> pose;
};

class PartsModelLibrary {
public:
  // Throws std::invalid_argument for a name taken.
  static void Add(std::string name, PartsModel model);
  // Null for a name the library does not know.
  static const PartsModel* Find(std::string_view name);
  static std::string NameList();
};

// A library model chosen by name in scene data; an unknown name refuses the document.
struct PartsModelName {
  std::string name;
  const PartsModel* model = nullptr;
};

template <>
struct FieldCodec<PartsModelName> {
  static void Read(const nlohmann::json& j, PartsModelName& m, LoadContext& ctx);
  static nlohmann::json Write(const PartsModelName& m);
  static void Remap(PartsModelName&, const RemapTable&) {}
};
extern template struct FieldOpsOf<PartsModelName>;  // compiled once, beside the codec

}  // namespace eng
