#pragma once
// Many still copies of one library mesh from a list of placements: the
// trees, rocks and fence sections of a level, drawn as one instance batch
// built once, without a scene object per copy.
//
//   { "type": "MeshScatter", "mesh": "tree",
//     "items": [[12.5, 0.3, 40.0, 90, 1.2], [14.0, 0.1, 43.5]] }
//
// An item is [x, y, z] in the object's space, optionally followed by a yaw
// in degrees and a uniform scale. The batch follows the object if it moves;
// after editing `items` at run time call Refresh().

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/core/field_ops.h"
#include "platform/core/reflect_fwd.h"
#include "platform/render/material.h"
#include "platform/render/mesh_library.h"

namespace eng {

struct ScatterItem {
  Vec3 position{0.0f};
  float yaw = 0.0f;    // degrees about +Y
  float scale = 1.0f;  // uniform
};

template <>
struct FieldCodec<ScatterItem> {
  static void Read(const nlohmann::json& j, ScatterItem& item, LoadContext& ctx);
  static nlohmann::json Write(const ScatterItem& item);
  static void Remap(ScatterItem&, const RemapTable&) {}
};
extern template struct FieldOpsOf<ScatterItem>;  // compiled once, beside the codec

class MeshScatter : public Component {
public:
  MeshName mesh;
  Color color{1.0f};
  bool castShadow = true;
  bool receiveShadow = true;
  std::vector<ScatterItem> items;

  static void Reflect(TypeBuilder<MeshScatter>& t);

  Material GetMaterial() const;
  // Item i's placement in the object's space.
  Mat4 ItemMatrix(std::size_t i) const;
  void Refresh() { ++revision_; }
  std::uint64_t Revision() const { return revision_; }

  void OnEnable() override;
  void OnDisable() override;

private:
  std::uint64_t revision_ = 0;
};

}  // namespace eng
