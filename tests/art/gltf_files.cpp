// The glTF files the model loader's tests write (see gltf_files.h).

#include "gltf_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace gltf_files {

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The positions and indices share one tri.bin, and the returned tri.gltf describes them. bufferUri
// goes into the JSON as given while the bytes go to tri.bin whatever it says, so a caller can make
// the document point elsewhere.
std::string WriteTriangle(const TempDir& dir, const std::vector<std::uint16_t>& indices,
                          const std::string& bufferUri) {
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Nine floats take 36 bytes and each index two, so three indices make 42 bytes. The 36 recurs in
  // the JSON as the first view's length and the second's offset; change them together.
  std::vector<unsigned char> bin(sizeof positions + indices.size() * 2);
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + sizeof positions, indices.data(), indices.size() * 2);
  WriteBytes(dir.File("tri.bin"), bin.data(), bin.size());
  json doc = json::parse(R"({
    "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1]}}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
      {"bufferView": 1, "componentType": 5123, "type": "SCALAR"}]})");
  // The outermost braces make the array glTF expects, here holding a single buffer object. The
  // next two lines fill in the sizes that depend on the index count.
  doc["buffers"] = {{{"uri", bufferUri}, {"byteLength", bin.size()}}};
  doc["bufferViews"][1]["byteLength"] = indices.size() * 2;
  doc["accessors"][1]["count"] = indices.size();
  const std::string path = dir.File("tri.gltf");
  std::ofstream(path) << doc.dump();
  return path;
}

// Only the JSON passes through edit; tri.bin keeps the triangle's bytes, so an edit can make the
// two disagree.
std::string WriteEdited(const TempDir& dir, const std::string& name, const std::function<void(json&)>& edit) {
  const std::string base = WriteTriangle(dir);
  std::ifstream in(base);
  json doc = json::parse(in);
  edit(doc);
  const std::string path = dir.File(name);
  // An output stream does not create folders, so a name with a subfolder needs them made first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << doc.dump();
  return path;
}

}  // namespace gltf_files
