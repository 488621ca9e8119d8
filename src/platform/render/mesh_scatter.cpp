/*
 * Turns scatter placements into matrices and registers the enabled component with the scene's
 * RenderWorld.
 */
#include "platform/render/mesh_scatter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace eng {

Material MeshScatter::GetMaterial() const {
  Material m;
  m.color = color;
  m.castShadow = castShadow;
  m.receiveShadow = receiveShadow;
  return m;
}

Mat4 MeshScatter::ItemMatrix(std::size_t i) const {
  const ScatterItem& it = items.at(i);
  // A vertex is scaled first, then turned, then moved: with position x 10, scale 2 and no yaw, a
  // vertex at x 1 lands at 12.
  return glm::scale(glm::rotate(glm::translate(Mat4(1.0f), it.position), it.yaw * kDeg2Rad, Vec3(0, 1, 0)),
                    Vec3(it.scale));
}

void MeshScatter::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void MeshScatter::OnDisable() {
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
