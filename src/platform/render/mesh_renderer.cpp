/*
 * Files an enabled renderer with the scene's RenderWorld and passes its movements on to its
 * instance group.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace eng {

void MeshRenderer::SetMesh(std::string_view name) {
  mesh = MeshName(name);
  Refresh();
}

void MeshRenderer::Refresh() {
  // A negative slot means the renderer is not filed; enabling it later files it with its current
  // fields.
  if (slot_ < 0) return;
  RenderWorld& world = GetScene().GetSystem<RenderWorld>();
  world.Remove(*this);
  world.Add(*this);
}

void MeshRenderer::TransformChanged() {
  if (group_) group_->Changed(slot_);
}

void MeshRenderer::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void MeshRenderer::OnDisable() {
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
