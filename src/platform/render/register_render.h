#pragma once
// Registers MeshRenderer, MeshScatter, TerrainRenderer and RunnerRenderer
// for scene data.
// Safe to call more than once.

namespace eng {

void RegisterRenderComponents();

}  // namespace eng
