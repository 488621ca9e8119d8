#include "platform/render/register_render.h"

#include "platform/data/registry.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/atmosphere.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/parts_model_renderer.h"
#include "platform/render/terrain_renderer.h"

namespace eng {

void RegisterRenderComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshScatter>("MeshScatter");
  registry.Add<TerrainRenderer>("TerrainRenderer");
  registry.Add<PartsModelRenderer>("PartsModelRenderer");
  registry.Add<Atmosphere>("Atmosphere");
}

}  // namespace eng
