#pragma once
// Hand-written glTF files for the model loader's tests: one triangle with its
// buffer beside it, and that document changed by a case. Compiled once, in
// art/gltf_files.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "temp_dir.h"

namespace gltf_files {

void WriteBytes(const std::string& path, const void* data, std::size_t size);

// One triangle as a .gltf with its buffer in tri.bin: three positions then
// three 16-bit indices; `indices` lets a case point past the vertices.
std::string WriteTriangle(const TempDir& dir, const std::vector<std::uint16_t>& indices = {0, 1, 2},
                          const std::string& bufferUri = "tri.bin");

// The document WriteTriangle writes, changed by `edit`, as DIR/NAME.
std::string WriteEdited(const TempDir& dir, const std::string& name, const std::function<void(nlohmann::json&)>& edit);

}  // namespace gltf_files
