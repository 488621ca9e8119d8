/*
 * Turns a .gltf or .glb file into one mesh in the engine's axes. The bytes are read through a
 * ModelFiles object, which also answers the glTF library's own requests for buffer files, so the
 * byte limit and the folder rule apply to both. The parsed model then goes to a Reader, which
 * walks the scene's nodes, composes their placements and appends one converted part for each
 * triangle primitive. Within a primitive the order is fixed: counts are checked against the
 * buffers and limits, then the data is read, then it is mirrored and transformed. A failed check
 * throws ModelError, so no half-read mesh is returned.
 */
#include "platform/render/gltf_model.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include "platform/render/model_files.h"

namespace eng {
namespace {

// Sizes in a model file are the author's numbers: every product and sum of
// them is checked, so none can wrap round and pass a bounds check.
bool MulAdd(std::size_t a, std::size_t b, std::size_t c, std::size_t& out) {
  // `out` is meaningful only when this returns true. If the product overflows, the sum is not
  // attempted and `out` keeps its old value.
  std::size_t product = 0;
  return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &out);
}

// Textures are not used: skip decoding any image the file carries.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Reporting success keeps an image that could not be decoded from failing the whole load.
  return true;
}

// Good for one Read(): the mesh is moved out at the end, and the counters are not reset. It keeps
// references to the model, path and limits, so all three must outlive it.
class Reader {
public:
  Reader(const tinygltf::Model& model, const std::string& path, const ModelLimits& limits)
      : model_(model), path_(path), limits_(limits) {}

  MeshData Read() {
    if (model_.scenes.empty()) {
      // No scene: every mesh as it stands.
      for (int i = 0; i < static_cast<int>(model_.meshes.size()); ++i) AddMesh(i, Mat4(1.0f));
    } else {
      // The library leaves defaultScene at -1 when the file names none; the first scene is taken
      // then.
      const int scene = model_.defaultScene >= 0 ? model_.defaultScene : 0;
      if (scene >= static_cast<int>(model_.scenes.size())) Fail("default scene " + std::to_string(scene) + " is out of range");
      // Must be sized before the first AddNode, which indexes it by node. The branch without
      // scenes never calls AddNode and leaves it empty.
      reached_.assign(model_.nodes.size(), false);
      for (const int node : model_.scenes[static_cast<size_t>(scene)].nodes) AddNode(node, Mat4(1.0f), 0);
    }
    // A model made only of points and lines gets this far, since AddPrimitive skips them without
    // failing.
    if (mesh_.Empty()) Fail("no triangles");
    // The explicit move is needed because a member, unlike a local, would be copied by a plain
    // return.
    return std::move(mesh_);
  }

private:
  // Being noreturn lets callers use what they checked straight afterwards, and lets Component end
  // a switch case here without returning a value.
  [[noreturn]] void Fail(const std::string& reason) const { throw ModelError(path_ + ": " + reason); }

  // Depth first: places the node's own mesh, then its children under the combined matrix. The
  // caller passes the product of all matrices above this node.
  void AddNode(int index, const Mat4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size())) Fail("node " + std::to_string(index) + " is out of range");
    // Bounds the recursion, and so the stack used. Roots have depth 0, so 65 levels pass and a
    // node at depth 65 fails.
    if (depth > 64) Fail("nodes nest more than 64 deep (a cycle?)");
    // Nodes form trees: a node named twice would be walked (with all below
    // it) once for each way down to it, which a chain of such nodes makes
    // exponential.
    if (reached_[static_cast<size_t>(index)])
      Fail("node " + std::to_string(index) + " is reached twice (a node has one parent and is in a scene once)");
    // Marked before the children are walked, so a node that has itself somewhere below it is
    // caught on the second arrival.
    reached_[static_cast<size_t>(index)] = true;
    const tinygltf::Node& node = model_.nodes[static_cast<size_t>(index)];
    Mat4 local(1.0f);
    // A full matrix takes precedence over separate parts. glTF and glm both store matrices column
    // by column, so the 16 numbers are copied in order.
    if (node.matrix.size() == 16) {
      for (int i = 0; i < 16; ++i) glm::value_ptr(local)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    } else {
      // Parts the node does not give stay identity.
      Mat4 t(1.0f), r(1.0f), s(1.0f);
      if (node.translation.size() == 3)
        t = glm::translate(Mat4(1.0f), Vec3(node.translation[0], node.translation[1], node.translation[2]));
      // glTF orders a quaternion x, y, z, w, while this constructor takes w first: the identity 0,
      // 0, 0, 1 becomes quat(1, 0, 0, 0).
      if (node.rotation.size() == 4)
        r = glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                     static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
      if (node.scale.size() == 3) s = glm::scale(Mat4(1.0f), Vec3(node.scale[0], node.scale[1], node.scale[2]));
      // Applied right to left: scale, then rotation, then translation. With scale 2 and
      // translation 5, x = 1 goes to 7; the reverse order would give 12.
      local = t * r * s;
    }
    const Mat4 world = parent * local;
    if (node.mesh >= 0) AddMesh(node.mesh, world);
    for (const int child : node.children) AddNode(child, world, depth + 1);
  }

  void AddMesh(int index, const Mat4& placement) {
    // Only the upper end is tested: AddNode passes no negative index, and Read counts up from 0.
    if (index >= static_cast<int>(model_.meshes.size())) Fail("mesh " + std::to_string(index) + " is out of range");
    for (const tinygltf::Primitive& p : model_.meshes[static_cast<size_t>(index)].primitives) {
      // A mesh may be placed by many nodes: the parts placed are bounded, so
      // is the work.
      if (++parts_ > limits_.maxParts) Fail("too large: more than " + std::to_string(limits_.maxParts) + " primitives placed");
      AddPrimitive(p, placement);
    }
  }

  // The accessor's elements as floats, `components` each, checked against
  // its buffer view and buffer.
  std::vector<float> Floats(int accessorIndex, const char* what, int components) const {
    const tinygltf::Accessor& a = Accessor(accessorIndex, what);
    // An unknown type yields -1 here and so fails too, as callers ask for 3 or 4.
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components)
      Fail(std::string(what) + " has " + std::to_string(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type))) +
           " components, expected " + std::to_string(components));
    const unsigned char* base = nullptr;
    size_t stride = 0;
    View(a, what, base, stride);  // before allocating: the count is checked against the buffer
    // Packed whatever the stride of the source: component c of element i lands at i * components +
    // c, so y of element 2 in a three-component array is at 7.
    std::vector<float> out(a.count * static_cast<size_t>(components));
    for (size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < components; ++c)
        out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] =
            Component(base + i * stride, a.componentType, c, a.normalized, what);
    return out;
  }

  // Widens the indices to 32 bits and refuses any that is not below vertexCount, so the triangles
  // built from them cannot point outside the primitive's own vertices.
  std::vector<std::uint32_t> Indices(int accessorIndex, size_t vertexCount) const {
    const tinygltf::Accessor& a = Accessor(accessorIndex, "indices");
    if (a.type != TINYGLTF_TYPE_SCALAR) Fail("indices are not scalars");
    const unsigned char* base = nullptr;
    size_t stride = 0;
    View(a, "indices", base, stride);
    std::vector<std::uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* at = base + i * stride;
      std::uint32_t v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *at; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          // Copied rather than read through a cast pointer, since nothing here guarantees that the
          // address is aligned for the type.
          std::memcpy(&s, at, 2);
          v = s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, at, 4); break;
        default: Fail("indices must be unsigned bytes, shorts or ints");
      }
      if (v >= vertexCount)
        Fail("index " + std::to_string(v) + " at " + std::to_string(i) + " is out of range (" + std::to_string(vertexCount) +
             " vertices)");
      out[i] = v;
    }
    return out;
  }

  // The accessor's element count, once it is known to fit its buffer.
  size_t Count(int accessorIndex, const char* what) const {
    const tinygltf::Accessor& a = Accessor(accessorIndex, what);
    const unsigned char* base = nullptr;
    size_t stride = 0;
    View(a, what, base, stride);
    return a.count;
  }

  const tinygltf::Accessor& Accessor(int index, const char* what) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
      Fail(std::string(what) + ": accessor " + std::to_string(index) + " is out of range");
    const tinygltf::Accessor& a = model_.accessors[static_cast<size_t>(index)];
    // A sparse accessor keeps replacement values in further buffer views, which View does not look
    // at; reading only the base would give wrong data.
    if (a.sparse.isSparse) Fail(std::string(what) + ": sparse accessors are not supported");
    return a;
  }

  // Where the accessor's first element starts and how far apart elements
  // lie; fails unless every element lies inside the buffer.
  void View(const tinygltf::Accessor& a, const char* what, const unsigned char*& base, size_t& stride) const {
    const std::string name(what);
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model_.bufferViews.size()))
      Fail(name + ": buffer view " + std::to_string(a.bufferView) + " is out of range");
    const tinygltf::BufferView& view = model_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model_.buffers.size()))
      Fail(name + ": buffer " + std::to_string(view.buffer) + " is missing");
    const std::vector<unsigned char>& data = model_.buffers[static_cast<size_t>(view.buffer)].data;
    // The view's own stride when it gives one, else the packed element size; -1 for a combination
    // the library finds invalid.
    const int elementStride = a.ByteStride(view);
    if (elementStride <= 0) Fail(name + ": bad component type or stride");
    stride = static_cast<size_t>(elementStride);
    const int componentBytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int componentCount = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (componentBytes <= 0 || componentCount <= 0) Fail(name + ": bad component type or element type");
    const size_t element = static_cast<size_t>(componentBytes) * static_cast<size_t>(componentCount);
    // Written as a subtraction because offset + length could wrap. The first test keeps the
    // subtraction itself from going below zero.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      Fail(name + ": buffer view reaches past the end of its buffer");
    // The last element ends at byteOffset + (count - 1) * stride + element.
    size_t needed = 0;
    // Ten float positions with stride 12 need 9 * 12 + 12 = 120 bytes; interleaved with stride 24
    // they need 9 * 24 + 12 = 228, as the last one needs no padding after it. The accessor's
    // offset is added on top. An empty accessor needs 0.
    if (a.count > 0 && (!MulAdd(a.count - 1, stride, element, needed) || __builtin_add_overflow(needed, a.byteOffset, &needed)))
      Fail(name + ": accessor count " + std::to_string(a.count) + " is far past the end of its buffer view");
    // The offset has its own test because an empty accessor leaves `needed` at 0 and would
    // otherwise let any offset through.
    if (a.byteOffset > view.byteLength || needed > view.byteLength)
      Fail(name + ": accessor reaches past the end of its buffer view (count " + std::to_string(a.count) + ", " +
           std::to_string(view.byteLength) + " bytes)");
    base = data.data() + view.byteOffset + a.byteOffset;
  }

  // Reads component c of the element at `at`. Normalized integers are scaled to 0..1, so a byte of
  // 51 becomes 0.2; others keep their plain value. Floats ignore the flag.
  float Component(const unsigned char* at, int type, int c, bool normalized, const char* what) const {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, at + 4 * c, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        if (normalized) return static_cast<float>(at[c]) / 255.0f;
        return static_cast<float>(at[c]);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, at + 2 * c, 2);
        return normalized ? static_cast<float>(s) / 65535.0f : static_cast<float>(s);
      }
      default: Fail(std::string(what) + ": unsupported component type " + std::to_string(type));
    }
  }

  // Converts one primitive into a part of its own, with indices counted from 0, and appends it to
  // the mesh only once it is complete.
  void AddPrimitive(const tinygltf::Primitive& p, const Mat4& placement) {
    // An unset mode (-1) counts as a triangle list, which is glTF's default. Strips and fans also
    // leave here without an error.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return;  // points and lines are not drawn
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) Fail("a primitive has no POSITION");
    // The counts are checked against the limits before anything is read.
    const size_t vertexCount = Count(position->second, "POSITION");
    // Compares with the room left instead of adding, so nothing can wrap; min() makes the room 0
    // if the mesh already holds the limit or more. With a limit of 100 and 90 vertices stored, 10
    // more pass and 11 fail.
    if (vertexCount > limits_.maxVertices - std::min(limits_.maxVertices, mesh_.vertices.size()))
      Fail("too large: more than " + std::to_string(limits_.maxVertices) + " vertices");
    if (p.indices >= 0 &&
        Count(p.indices, "indices") / 3 > limits_.maxTriangles - std::min(limits_.maxTriangles, mesh_.indices.size() / 3))
      Fail("too large: more than " + std::to_string(limits_.maxTriangles) + " triangles");
    const std::vector<float> pos = Floats(position->second, "POSITION", 3);
    const size_t count = pos.size() / 3;
    std::vector<float> nrm;
    if (const auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
      nrm = Floats(n->second, "NORMAL", 3);
      if (nrm.size() != pos.size()) Fail("NORMAL and POSITION differ in count");
    }
    std::vector<float> col;
    int colComponents = 4;
    if (const auto c = p.attributes.find("COLOR_0"); c != p.attributes.end()) {
      // The type is looked up first because both RGB and RGBA are accepted, and Floats must be
      // told which to expect.
      colComponents = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(Accessor(c->second, "COLOR_0").type));
      if (colComponents != 3 && colComponents != 4) Fail("COLOR_0 must have 3 or 4 components");
      col = Floats(c->second, "COLOR_0", colComponents);
      if (col.size() / static_cast<size_t>(colComponents) != count) Fail("COLOR_0 and POSITION differ in count");
    }
    // White leaves the vertex colours as they are when there is no material or its factor does not
    // have four numbers.
    Color factor(1.0f);
    if (p.material >= 0) {
      if (p.material >= static_cast<int>(model_.materials.size())) Fail("material " + std::to_string(p.material) + " is out of range");
      const std::vector<double>& f = model_.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) factor = Color(f[0], f[1], f[2], f[3]);
    }
    std::vector<std::uint32_t> indices;
    if (p.indices >= 0) {
      indices = Indices(p.indices, count);
    } else {
      // Without indices the vertices are taken in order, three to a triangle: 0, 1, 2, then 3, 4,
      // 5.
      indices.resize(count);
      for (size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
    }
    if (indices.size() % 3 != 0) Fail("a triangle list has " + std::to_string(indices.size()) + " indices, not a multiple of 3");
    // Repeats the limit for primitives without indices, which the earlier count did not cover.
    if (mesh_.indices.size() / 3 + indices.size() / 3 > limits_.maxTriangles)
      Fail("too large: more than " + std::to_string(limits_.maxTriangles) + " triangles");

    // glTF's +X is our -X: mirror, which turns every winding round.
    const Mat4 mirror = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    // The placement is given in glTF's axes but is applied to points already mirrored; the inner
    // mirror undoes that and the outer one redoes it. A point at x = 1 moved by +5 is at 6 in glTF
    // and must end at -6 here: it enters as -1 and is moved by -5.
    const Mat4 toEngine = mirror * placement * mirror;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toEngine)));
    // A negative determinant means the placement itself mirrors, as a scale of (-1, 1, 1) does.
    const bool flipped = glm::determinant(glm::mat3(placement)) < 0.0f;
    MeshData part;
    part.vertices.reserve(count);
    part.indices.reserve(indices.size());
    for (size_t i = 0; i < count; ++i) {
      Vertex v;
      v.position = Vec3(toEngine * Vec4(-pos[3 * i], pos[3 * i + 1], pos[3 * i + 2], 1.0f));
      if (!nrm.empty()) {
        const Vec3 n = normalMatrix * Vec3(-nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]);
        // A zero normal cannot be normalized without dividing by zero, so it becomes straight up.
        v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f, 1.0f, 0.0f);
      }
      if (!col.empty()) {
        const size_t k = i * static_cast<size_t>(colComponents);
        v.color = Color(col[k], col[k + 1], col[k + 2], colComponents == 4 ? col[k + 3] : 1.0f);
      }
      // Without COLOR_0 the factor multiplies the colour a new Vertex starts with.
      v.color *= factor;
      part.vertices.push_back(v);
    }
    for (size_t t = 0; t < indices.size(); t += 3) {
      // Mirrored once on the way in: the winding turns, unless the node's own
      // placement mirrors it back.
      const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
      // Corners 0, 1, 2 come out as 0, 2, 1 normally, and stay 0, 1, 2 under a mirroring
      // placement.
      if (flipped)
        part.indices.insert(part.indices.end(), {a, b, c});
      else
        part.indices.insert(part.indices.end(), {a, c, b});
    }
    // Comes after the indices are in place, because the side a face normal points to depends on
    // the corner order just chosen.
    if (nrm.empty()) part.MakeFlat();
    mesh_.Append(part);
  }

  const tinygltf::Model& model_;
  const std::string& path_;
  const ModelLimits& limits_;
  MeshData mesh_;
  std::vector<bool> reached_;  // nodes of the scene walked so far
  // Counts placements, not distinct primitives: a mesh of 3 primitives under 2 nodes adds 6,
  // skipped points and lines included.
  size_t parts_ = 0;
};

// Case matters, so ".GLB" does not match ".glb". The length test keeps s.size() - n from wrapping
// on short strings.
bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

MeshData LoadGltfModel(const std::string& path, const ModelLimits& limits) {
  if (!EndsWith(path, ".glb") && !EndsWith(path, ".gltf")) throw ModelError(path + ": not a glTF model (expected .gltf or .glb)");
  ModelFiles files(path, limits.maxFileBytes);
  const std::vector<unsigned char> bytes = files.ReadModel();
  // The library takes the length as an unsigned int; a larger size would be cut short by the casts
  // below.
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) throw ModelError(path + ": too large");

  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  // Every file the library reads goes through `files`.
  tinygltf::FsCallbacks callbacks{};
  // The callbacks capture nothing: `files` reaches them as `user`, set through user_data below,
  // and has to live until loading ends.
  callbacks.FileExists = [](const std::string& p, void* user) { return static_cast<ModelFiles*>(user)->MayRead(p); };
  // The path is handed back as given, with no expansion of home folders or variables.
  callbacks.ExpandFilePath = [](const std::string& p, void*) { return p; };
  callbacks.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* err, const std::string& p, void* user) {
    ModelFiles& f = *static_cast<ModelFiles*>(user);
    if (f.Read(p, *out)) return true;
    if (err) *err = f.Refusal();
    return false;
  };
  callbacks.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are only read";
    return false;
  };
  callbacks.user_data = &files;
  loader.SetFsCallbacks(callbacks);
  tinygltf::Model model;
  std::string err, warn;
  bool ok = false;
  if (EndsWith(path, ".glb")) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "glTF", 4) != 0) throw ModelError(path + ": not a binary glTF (wrong magic)");
    // The smallest header is 20 bytes: 12 for the file and 8 for the first chunk. This also covers
    // the read at offset 8 below.
    if (bytes.size() < 20) throw ModelError(path + ": truncated (" + std::to_string(bytes.size()) + " bytes)");
    std::uint32_t declared = 0;
    // The file's total length follows the 4-byte magic and the 4-byte version.
    std::memcpy(&declared, bytes.data() + 8, 4);
    if (declared > bytes.size())
      throw ModelError(path + ": truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(declared) + " bytes)");
    // The folder is the base for buffer files the model names by relative path.
    ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), files.Folder());
  } else {
    ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<unsigned int>(bytes.size()), files.Folder());
  }
  if (!ok) {
    // A refused buffer says why; the library's own words would only say "not found".
    // (A refused image is only a warning: then the failure is another.)
    if (!files.Refusal().empty() && err.find(files.RefusedUri()) != std::string::npos)
      throw ModelError(path + ": " + files.Refusal());
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    throw ModelError(path + ": " + (err.empty() ? std::string("not valid glTF") : err));
  }
  return Reader(model, path, limits).Read();
}

}  // namespace eng
