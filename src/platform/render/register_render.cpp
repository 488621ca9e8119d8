/*
 * Lists the fields of the render components and registers the component types, so that scene data
 * can name them. Each Reflect pairs a text key with a member pointer, and RegisterRenderComponents
 * hands the types to the registry. The keys and type names are the vocabulary of scene data:
 * renaming one means changing the data that uses it, while a member can be renamed here without
 * touching the data.
 */
#include "platform/render/register_render.h"

#include "platform/core/registry.h"
#include "platform/fx/animator.h"
#include "platform/render/atmosphere.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/parts_model_renderer.h"
#include "platform/render/terrain_renderer.h"

namespace eng {

void Atmosphere::Reflect(TypeBuilder<Atmosphere>& t) {
  t.Field("horizon", &Atmosphere::horizon).Field("zenith", &Atmosphere::zenith);
  t.Field("fogDensity", &Atmosphere::fogDensity).Field("fogStart", &Atmosphere::fogStart);
  t.Field("light", &Atmosphere::light).Field("intensity", &Atmosphere::intensity).Field("ambient", &Atmosphere::ambient);
}

// The keys leave out the trailing underscore of the members, so the data does not show it.
void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
  t.Field("vertices", &MeshFilter::vertices_).Field("triangles", &MeshFilter::triangles_);
}

// The three-argument form reaches through `material` to one of its members, so "color" in the data
// sets material.color without a nested object.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  // The material's fields stay flat in the data, as they were authored.
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::material, &Material::color)
      .Field("emissive", &MeshRenderer::material, &Material::emissive)
      .Field("flat", &MeshRenderer::material, &Material::flat)
      .Field("castShadow", &MeshRenderer::material, &Material::castShadow)
      .Field("receiveShadow", &MeshRenderer::material, &Material::receiveShadow)
      .Field("unlit", &MeshRenderer::material, &Material::unlit)
      .Field("instanced", &MeshRenderer::instanced);
}

void MeshScatter::Reflect(TypeBuilder<MeshScatter>& t) {
  t.Field("mesh", &MeshScatter::mesh)
      .Field("color", &MeshScatter::color)
      .Field("castShadow", &MeshScatter::castShadow)
      .Field("receiveShadow", &MeshScatter::receiveShadow)
      .Field("items", &MeshScatter::items);
}

// "model" is a PartsModelName, which has its own FieldCodec; scene data gives just the library
// name.
void PartsModelRenderer::Reflect(TypeBuilder<PartsModelRenderer>& t) {
  t.Field("model", &PartsModelRenderer::model)
      .Field("animator", &PartsModelRenderer::animator)
      .Field("blendTime", &PartsModelRenderer::blendTime)
      .Field("color", &PartsModelRenderer::color)
      .Field("castShadow", &PartsModelRenderer::castShadow);
}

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

void RegisterRenderComponents() {
  // Static, so the flag outlives the call and a second call adds nothing to the registry.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // The string is what scene data gives as "type", as in "type": "PartsModelRenderer".
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshScatter>("MeshScatter");
  registry.Add<TerrainRenderer>("TerrainRenderer");
  registry.Add<PartsModelRenderer>("PartsModelRenderer");
  registry.Add<Atmosphere>("Atmosphere");
}

}  // namespace eng
