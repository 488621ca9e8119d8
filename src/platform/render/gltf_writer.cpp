// Writes a mesh as a binary glTF (see gltf_model.h), for the model export
// command. Kept apart from the reader: they share only the library's types,
// and each alone builds in about half the time.
#include "platform/render/gltf_model.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <tiny_gltf.h>

namespace eng {

// Lays positions, normals, colours and indices one after another in a single buffer, each with its
// own view and accessor, then wraps them in one primitive, mesh, node and scene.
void WriteGlbModel(const MeshData& mesh, const std::string& path) {
  tinygltf::Model model;
  tinygltf::Buffer buffer;
  const size_t n = mesh.vertices.size();
  // Returns where the block starts. Everything appended consists of 4-byte values, so each offset
  // stays a multiple of 4, the alignment glTF asks for. With 3 vertices, positions start at 0,
  // normals at 36, colours at 72 and indices at 120.
  auto append = [&](const void* data, size_t bytes) {
    const size_t offset = buffer.data.size();
    buffer.data.resize(offset + bytes);
    std::memcpy(buffer.data.data() + offset, data, bytes);
    return offset;
  };
  // Mirrored into glTF's handedness (see the header): x negated, winding turned.
  std::vector<float> positions, normals, colors;
  positions.reserve(n * 3);
  normals.reserve(n * 3);
  colors.reserve(n * 4);
  Bounds bounds = mesh.ComputeBounds();
  for (const Vertex& v : mesh.vertices) {
    positions.insert(positions.end(), {-v.position.x, v.position.y, v.position.z});
    normals.insert(normals.end(), {-v.normal.x, v.normal.y, v.normal.z});
    colors.insert(colors.end(), {v.color.x, v.color.y, v.color.z, v.color.w});
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.indices.size());
  // Testing t + 2 leaves out an incomplete last triangle, and avoids the wrap that size() - 2
  // would have on an empty list.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    indices.insert(indices.end(), {mesh.indices[t], mesh.indices[t + 2], mesh.indices[t + 1]});

  // The view names buffer 0 before it exists in the model; it is the only one added, further down.
  auto addView = [&](const void* data, size_t bytes, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = append(data, bytes);
    view.byteLength = bytes;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
  };
  // The accessor's own offset stays 0, since each view holds exactly one array.
  auto addAccessor = [&](int view, int componentType, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size()) - 1;
  };
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  const int posAccessor = addAccessor(addView(positions.data(), positions.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  // glTF asks for the positions' bounds.
  model.accessors[static_cast<size_t>(posAccessor)].minValues = {-bounds.max.x, bounds.min.y, bounds.min.z};
  // Negating x swaps its ends: a range of 1 to 3 becomes -3 to -1, so the new minimum comes from
  // the old maximum and the other way round. y and z are unchanged.
  model.accessors[static_cast<size_t>(posAccessor)].maxValues = {-bounds.min.x, bounds.max.y, bounds.max.z};
  prim.attributes["POSITION"] = posAccessor;
  prim.attributes["NORMAL"] = addAccessor(addView(normals.data(), normals.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                          TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  prim.attributes["COLOR_0"] = addAccessor(addView(colors.data(), colors.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, n);
  prim.indices = addAccessor(addView(indices.data(), indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
  // Moved in only after the last addView, as append writes to the local buffer until then.
  model.buffers.push_back(std::move(buffer));
  tinygltf::Mesh m;
  m.primitives.push_back(prim);
  model.meshes.push_back(m);
  // No transform is set, so the vertices stand exactly as written.
  tinygltf::Node node;
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;
  model.asset.version = "2.0";
  model.asset.generator = "tracklayer export-model";

  // Into memory first: the library's own file writing does not report a
  // file it could not open.
  tinygltf::TinyGLTF writer;
  std::ostringstream glb;
  // The two flags ask for compact JSON and for the binary container.
  if (!writer.WriteGltfSceneToStream(&model, glb, false, true)) throw ModelError(path + ": cannot be encoded");
  std::ofstream file(path, std::ios::binary);
  const std::string bytes = glb.str();
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test below catches a failed open, a failed
  // write and a failed flush alike.
  file.close();
  if (!file) throw ModelError(path + ": cannot be written");
}

}  // namespace eng
