#include "platform/render/mesh_scatter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace eng {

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

Material MeshScatter::GetMaterial() const {
  Material m;
  m.color = color;
  m.castShadow = castShadow;
  m.receiveShadow = receiveShadow;
  return m;
}

Mat4 MeshScatter::ItemMatrix(std::size_t i) const {
  const ScatterItem& it = items.at(i);
  return glm::scale(glm::rotate(glm::translate(Mat4(1.0f), it.position), it.yaw * kDeg2Rad, Vec3(0, 1, 0)),
                    Vec3(it.scale));
}

void MeshScatter::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void MeshScatter::OnDisable() {
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

template struct FieldOpsOf<ScatterItem>;

}  // namespace eng
