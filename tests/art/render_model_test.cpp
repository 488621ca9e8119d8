// glTF model files: the shipped model against the builder it was exported
// from, placement and colours of a hand-written file, where buffers may
// live, model files named by scene data, and the export command (refusals:
// render_model_refusal_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "art/props.h"
#include "art/register_art.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/register_platform.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_library.h"
#include "build_info.h"
#include "gltf_files.h"
#include "temp_dir.h"

using namespace eng;
using json = nlohmann::json;

using gltf_files::WriteEdited;
using gltf_files::WriteTriangle;

// Fails when the station's builder changed after the model was written:
// run scripts/export_models.sh.
TEST(RenderModel, ShippedStationIsItsBuilderMesh) {
  const MeshData built = art::BuildStation();
  const MeshData loaded = LoadGltfModel(std::string(build_info::kAssetDir) + "/models/station.glb");
  ASSERT_EQ(loaded.indices.size(), built.indices.size());
  const Bounds a = loaded.ComputeBounds(), b = built.ComputeBounds();
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
  // Exported and read back exactly: the game looks the same drawn from the file.
  ASSERT_EQ(loaded.vertices.size(), built.vertices.size());
  for (std::size_t i = 0; i < built.vertices.size(); ++i) {
    ASSERT_EQ(loaded.vertices[i].position, built.vertices[i].position) << i;
    ASSERT_EQ(loaded.vertices[i].normal, built.vertices[i].normal) << i;
    ASSERT_EQ(loaded.vertices[i].color, built.vertices[i].color) << i;
  }
  EXPECT_EQ(loaded.indices, built.indices);
}

TEST(RenderModel, FileIsMirroredIntoEngineAxesWithItsPlacementAndBaseColour) {
  TempDir dir;
  const MeshData m = LoadGltfModel(WriteTriangle(dir));
  ASSERT_EQ(m.indices.size(), 3u);
  // glTF's +X is our -X: the node's 2 along +X lands at x = -2.
  const Bounds b = m.ComputeBounds();
  EXPECT_EQ(b.min, Vec3(-3.0f, 0.0f, 0.0f));
  EXPECT_EQ(b.max, Vec3(-2.0f, 1.0f, 0.0f));
  // Without normals in the file, face normals that agree with the winding.
  const Vec3 n = FaceNormal(m.vertices[m.indices[0]].position, m.vertices[m.indices[1]].position,
                            m.vertices[m.indices[2]].position);
  EXPECT_GT(glm::dot(n, m.vertices[m.indices[0]].normal), 0.99f);
  EXPECT_NEAR(std::abs(n.z), 1.0f, 1e-6f);
  for (const Vertex& v : m.vertices) EXPECT_EQ(v.color, Color(1.0f, 0.5f, 0.25f, 1.0f));
}

TEST(RenderModel, BuffersInsideTheFolderAndDataUrisLoad) {
  TempDir dir;
  namespace fs = std::filesystem;
  WriteTriangle(dir);
  fs::create_directories(dir.path / "sub");
  fs::copy_file(dir.File("tri.bin"), dir.File("sub/tri.bin"));
  fs::create_symlink("sub/tri.bin", dir.path / "inner.bin");
  std::ifstream in(dir.File("tri.bin"), std::ios::binary);
  const std::string bin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string base64;
  auto byte = [&](std::size_t i) { return i < bin.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(bin[i])) : 0u; };
  for (std::size_t i = 0; i < bin.size(); i += 3) {
    const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    base64 += alphabet[v >> 18 & 63];
    base64 += alphabet[v >> 12 & 63];
    base64 += i + 1 < bin.size() ? alphabet[v >> 6 & 63] : '=';
    base64 += i + 2 < bin.size() ? alphabet[v & 63] : '=';
  }
  for (const std::string& uri : std::vector<std::string>{"sub/tri.bin", "inner.bin", "sub/../tri.bin",
                                                         "data:application/octet-stream;base64," + base64}) {
    SCOPED_TRACE(uri);
    const std::string path = WriteEdited(dir, "ok.gltf", [&](json& d) { d["buffers"][0]["uri"] = uri; });
    EXPECT_EQ(LoadGltfModel(path).indices.size(), 3u);
  }
}

TEST(RenderModel, SceneDataNamesModelFilesLikeLibraryMeshes) {
  RegisterPlatformComponents();
  art::RegisterArt();
  TempDir dir;
  std::filesystem::create_directories(dir.path / "models");
  WriteTriangle(dir);
  std::filesystem::rename(dir.File("tri.gltf"), dir.File("models/tri.gltf"));
  std::filesystem::rename(dir.File("tri.bin"), dir.File("models/tri.bin"));
  const std::string previousRoot = AssetRoot();
  SetAssetRoot(dir.path.string());
  auto load = [](const std::string& mesh) -> std::string {
    Scene scene;
    json doc = json::parse(R"({"objects": [{"name": "Prop", "components": [{"type": "MeshRenderer"}]}]})");
    doc["objects"][0]["components"][0]["mesh"] = mesh;
    try {
      LoadSceneJson(scene, doc, "props.json");
    } catch (const SceneLoadError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(load("models/tri.gltf"), "");
  const int id = MeshLibrary::Find("models/tri.gltf");
  ASSERT_GE(id, 0);
  EXPECT_EQ(MeshLibrary::Build(id).indices.size(), 3u);
  const std::string error = load("models/missing.glb");
  EXPECT_NE(error.find("props.json"), std::string::npos) << error;
  EXPECT_NE(error.find("models/missing.glb: cannot be read"), std::string::npos) << error;
  SetAssetRoot(previousRoot);
}

TEST(RenderModel, ExportCommandWritesTheLibraryMesh) {
  art::RegisterArt();
  TempDir dir;
  const std::string out = dir.File("crate.glb");
  auto run = [&](const std::string& args) {
    const int status = std::system((std::string(build_info::kTracklayer) + " export-model " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("--mesh crate --out " + out), 0);
  const MeshData built = MeshLibrary::Build(MeshLibrary::Find("crate"));
  const MeshData loaded = LoadGltfModel(out);
  EXPECT_EQ(loaded.indices, built.indices);
  EXPECT_EQ(loaded.ComputeBounds().max, built.ComputeBounds().max);
  // Bad usage exits 2; a file that cannot be written exits 1.
  EXPECT_EQ(run("--mesh teapot --out " + out), 2);
  EXPECT_EQ(run("--out " + out), 2);
  EXPECT_EQ(run("--mesh crate --out " + dir.File("no/such/dir.glb")), 1);
}
