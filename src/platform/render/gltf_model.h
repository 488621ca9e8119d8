#pragma once
// glTF 2.0 models (.gltf with its buffers, or a single .glb) read into one
// MeshData, so a designer can drop in a model exported from a modelling
// tool. Every triangle primitive of the default scene's nodes is taken in
// its node's placement; vertex colours (COLOR_0) are multiplied by the
// material's base-colour factor; missing normals become face normals.
// Textures are ignored.
//
// glTF is right-handed (+Y up, +Z forward, +X left); the engine is
// left-handed with +X right, so x is mirrored and the winding turned on the
// way in and out: a model faces the same way in a modelling tool and here.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/render/mesh.h"

namespace eng {

// "FILE: reason" for a model that cannot be used.
class ModelError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct ModelLimits {
  std::size_t maxFileBytes = 64u << 20;  // the model file and every file it names, together
  std::size_t maxTriangles = 1u << 20;
  std::size_t maxVertices = 3u << 20;
  std::size_t maxParts = 1u << 16;  // primitives placed, counting each node that places one
};

// Throws ModelError naming the file and the reason: unreadable, truncated,
// not glTF (wrong magic), a buffer missing, refused or out of the model's
// folder (see model_files.h), an index or accessor out of range, a node
// reached twice, or over the limits. Sizes are checked before anything is
// allocated for them.
MeshData LoadGltfModel(const std::string& path, const ModelLimits& limits = {});

// Writes `mesh` as a binary glTF (.glb): positions, normals, RGBA colours
// and 32-bit indices in one buffer. Throws ModelError when it cannot write.
void WriteGlbModel(const MeshData& mesh, const std::string& path);

}  // namespace eng
