// The render layer's value types as scene data: a mesh by name (or a model
// file, loaded on first use), a parts model by name, a scattered item as
// [x, y, z, yaw, scale]. Kept together, away from the libraries and the
// scatter they belong to, so that only this file of theirs parses JSON.
#include <string>

#include "platform/core/field_codec.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/parts_model.h"

namespace eng {

nlohmann::json FieldCodec<MeshName>::Write(const MeshName& m) { return m.name; }

void FieldCodec<MeshName>::Read(const nlohmann::json& j, MeshName& m, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a mesh name (" + MeshLibrary::NameList() + ")");
  const std::string name = j.get<std::string>();
  int id = MeshLibrary::Find(name);
  if (id < 0 && MeshLibrary::IsModelPath(name)) {
    try {
      id = MeshLibrary::LoadModel(name);
    } catch (const ModelError& e) {
      ctx.Fail(e.what());
    }
  }
  if (id < 0) ctx.Fail("unknown mesh \"" + name + "\" (known: " + MeshLibrary::NameList() + ")");
  m.name = name;
  m.id = id;
}

template struct FieldOpsOf<MeshName>;

void FieldCodec<PartsModelName>::Read(const nlohmann::json& j, PartsModelName& m, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a parts model name (" + PartsModelLibrary::NameList() + ")");
  const std::string name = j.get<std::string>();
  const PartsModel* model = PartsModelLibrary::Find(name);
  if (!model) ctx.Fail("unknown parts model \"" + name + "\" (known: " + PartsModelLibrary::NameList() + ")");
  m.name = name;
  m.model = model;
}

nlohmann::json FieldCodec<PartsModelName>::Write(const PartsModelName& m) { return m.name; }

template struct FieldOpsOf<PartsModelName>;

void FieldCodec<ScatterItem>::Read(const nlohmann::json& j, ScatterItem& item, LoadContext& ctx) {
  if (!j.is_array() || j.size() < 3 || j.size() > 5)
    ctx.Fail("expected [x, y, z], [x, y, z, yaw] or [x, y, z, yaw, scale]");
  item.position = Vec3(codec::Number(j[0], ctx), codec::Number(j[1], ctx), codec::Number(j[2], ctx));
  item.yaw = j.size() > 3 ? codec::Number(j[3], ctx) : 0.0f;
  item.scale = j.size() > 4 ? codec::Number(j[4], ctx) : 1.0f;
}

nlohmann::json FieldCodec<ScatterItem>::Write(const ScatterItem& item) {
  return nlohmann::json::array({item.position.x, item.position.y, item.position.z, item.yaw, item.scale});
}

template struct FieldOpsOf<ScatterItem>;

}  // namespace eng
