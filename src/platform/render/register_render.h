#pragma once
// Registers MeshRenderer, MeshScatter, TerrainRenderer and PartsModelRenderer
// for scene data.
// Safe to call more than once.

namespace eng {

void RegisterRenderComponents();

}  // namespace eng
