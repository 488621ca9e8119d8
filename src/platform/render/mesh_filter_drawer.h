#pragma once
// Hands the renderer every enabled MeshFilter whose object has an enabled
// MeshRenderer naming no library mesh, drawn with that renderer's material.
// Each filter's GPU copy is uploaded on first sight and again when its
// Revision() changes; copies of filters no longer drawn are given back.
//
// Needs a current OpenGL context; used by SceneRenderer inside its frame.

#include <cstdint>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace eng {

class MeshFilterDrawer {
public:
  // Between the renderer's BeginFrame and EndFrame; returns the meshes submitted.
  int Draw(Scene& scene, Renderer& renderer);

private:
  struct Entry {
    Ref<MeshFilter> owner;  // tells a reused address from the filter it was made for
    std::uint64_t revision = 0;
    GpuMesh mesh;
    std::uint64_t lastFrame = 0;
  };
  std::unordered_map<const MeshFilter*, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
