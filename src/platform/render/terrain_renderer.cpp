#include "platform/render/terrain_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/render_world.h"

namespace eng {

void TerrainRenderer::Reflect(TypeBuilder<TerrainRenderer>& t) {
  t.Field("sandHeight", &TerrainRenderer::sandHeight)
      .Field("hillHeight", &TerrainRenderer::hillHeight)
      .Field("steepNormalY", &TerrainRenderer::steepNormalY)
      .Field("deepHeight", &TerrainRenderer::deepHeight)
      .Field("castShadow", &TerrainRenderer::castShadow)
      .Field("receiveShadow", &TerrainRenderer::receiveShadow);
  t.Field("lowColor", &TerrainRenderer::lowColor).Field("lowLightColor", &TerrainRenderer::lowLightColor);
  t.Field("highColor", &TerrainRenderer::highColor).Field("hillColor", &TerrainRenderer::hillColor);
  t.Field("steepColor", &TerrainRenderer::steepColor).Field("shoreColor", &TerrainRenderer::shoreColor);
  t.Field("shoreDarkColor", &TerrainRenderer::shoreDarkColor);
}

TerrainCollider* TerrainRenderer::Collider() const { return GetGameObject().GetComponent<TerrainCollider>(); }

void TerrainRenderer::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void TerrainRenderer::OnDisable() {
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
