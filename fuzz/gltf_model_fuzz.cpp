// glTF model files through the model loader: any bytes, as a .glb when they
// start with the binary magic and as a .gltf otherwise, either load into a
// mesh within the limits or are refused with a ModelError. Buffers are read
// from the model's own folder, which holds one valid buffer (tri.bin) for
// a .gltf to name. Only sanitizer reports, crashes, hangs and other
// exceptions count.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/render/gltf_model.h"

namespace {

// Made once, under TMPDIR (a folder in memory in the fuzz check: every
// input is written and removed again); kept on the heap so that it outlives
// the exit handler that removes it.
const std::string& Folder() {
  static const std::string* folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tl_gltf_fuzz_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    auto* dir = new std::string(pattern);
    // Three positions and their three 16-bit indices.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const unsigned short indices[3] = {0, 1, 2};
    std::ofstream bin(*dir + "/tri.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(positions), sizeof positions);
    bin.write(reinterpret_cast<const char*>(indices), sizeof indices);
    return dir;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const std::string path = Folder() + (binary ? "/model.glb" : "/model.gltf");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Small limits keep each input quick; the checks are the same at any size.
  eng::ModelLimits limits;
  limits.maxFileBytes = 1u << 20;
  limits.maxTriangles = 1u << 14;
  limits.maxVertices = 3u << 14;
  limits.maxParts = 1u << 10;
  try {
    const eng::MeshData mesh = eng::LoadGltfModel(path, limits);
    if (mesh.indices.size() / 3 > limits.maxTriangles) std::abort();
  } catch (const eng::ModelError&) {
  }
  std::remove(path.c_str());
  return 0;
}
