/*
 * Registers the component with the scene's RenderWorld while it is enabled, and finds the collider
 * whose ground it draws.
 */
#include "platform/render/terrain_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/render_world.h"

namespace eng {

TerrainCollider* TerrainRenderer::Collider() const { return GetGameObject().GetComponent<TerrainCollider>(); }

void TerrainRenderer::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void TerrainRenderer::OnDisable() {
  // FindSystem may give null, and then there is nothing to leave.
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
