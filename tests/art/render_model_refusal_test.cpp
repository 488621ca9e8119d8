// glTF model files the loader refuses, naming the file and the reason:
// broken files, hostile ones (sizes and references meant to make it read or
// allocate far more than the file holds) before anything is read for them,
// and a level naming a hostile model, which the game refuses as bad data.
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

#include "platform/render/gltf_model.h"
#include "build_info.h"
#include "gltf_files.h"
#include "temp_dir.h"

using namespace eng;
using json = nlohmann::json;
using gltf_files::WriteBytes;
using gltf_files::WriteEdited;
using gltf_files::WriteTriangle;

TEST(RenderModel, BrokenFilesAreRefusedWithTheFileAndTheReason) {
  TempDir dir;
  const std::string station = std::string(build_info::kAssetDir) + "/models/station.glb";
  std::ifstream in(station, std::ios::binary);
  const std::vector<char> glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(glb.size(), 100u);

  struct Case {
    const char* what;
    std::function<std::string()> make;  // returns the file to load
    ModelLimits limits;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"truncated", [&] {
         WriteBytes(dir.File("cut.glb"), glb.data(), glb.size() / 2);
         return dir.File("cut.glb");
       }, {}, "truncated"},
      {"wrong magic", [&] {
         std::vector<char> bad = glb;
         bad[3] = 'X';
         WriteBytes(dir.File("magic.glb"), bad.data(), bad.size());
         return dir.File("magic.glb");
       }, {}, "wrong magic"},
      {"missing buffer", [&] { return WriteTriangle(dir, {0, 1, 2}, "absent.bin"); }, {}, "absent.bin"},
      {"index out of range", [&] { return WriteTriangle(dir, {0, 1, 5}); }, {}, "index 5 at 2 is out of range"},
      {"too many triangles", [&] { return station; }, ModelLimits{.maxTriangles = 10}, "too large"},
      {"file too big", [&] { return station; }, ModelLimits{.maxFileBytes = 1000}, "too large"},
      {"not a file", [&] { return dir.File("nothing.glb"); }, {}, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    try {
      LoadGltfModel(path, c.limits);
      ADD_FAILURE() << "loaded";
    } catch (const ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Files made to crash, hang, exhaust memory or read outside the model's
// folder: each is refused with the file and the reason, and nothing is
// allocated or opened for what is refused.
TEST(RenderModel, HostileFilesAreRefusedBeforeAnythingIsReadForThem) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path / "outside");
  fs::create_directories(dir.path / "m");
  WriteTriangle(dir);
  fs::copy_file(dir.File("tri.bin"), dir.File("outside/tri.bin"));
  std::vector<unsigned char> big(2000);
  WriteBytes(dir.File("big.bin"), big.data(), big.size());
  fs::create_directories(dir.path / "folder.bin");
  ASSERT_EQ(mkfifo(dir.File("pipe.bin").c_str(), 0600), 0);
  fs::create_symlink(dir.path / "outside/tri.bin", dir.path / "m/link.bin");
  auto buffer = [&](const std::string& name, const std::string& uri, std::size_t length = 42) {
    return [=, &dir] {
      return WriteEdited(dir, name, [&](json& d) { d["buffers"][0] = {{"uri", uri}, {"byteLength", length}}; });
    };
  };
  auto count = [&](const std::string& name, std::uint64_t n) {
    return [=, &dir] { return WriteEdited(dir, name, [&](json& d) { d["accessors"][0]["count"] = n; }); };
  };

  struct Case {
    const char* what;
    std::function<std::string()> make;
    ModelLimits limits;
    const char* reason;
  };
  const std::vector<Case> cases = {
      // count * 12 wraps round to a few bytes: the bounds check passed and the reader wrote past its buffer.
      {"count whose size wraps", count("wrap.gltf", 6148914691236517206ull), {}, "far past the end of its buffer view"},
      // Allocated 12 TB before the check (std::bad_alloc, no file named).
      {"count 2^40", count("huge.gltf", 1ull << 40), {}, "past the end of its buffer view"},
      // Allocated and zero-filled 1.6 GB before the check refused it.
      {"count 2^27", count("many.gltf", 1ull << 27), {}, "past the end of its buffer view"},
      {"more vertices than the limit", count("three.gltf", 3), ModelLimits{.maxVertices = 2}, "too large: more than 2 vertices"},
      {"sixty nodes naming the next twice", [&] {
         return WriteEdited(dir, "chain.gltf", [](json& d) {
           d["nodes"] = json::array();
           for (int i = 0; i < 59; ++i) d["nodes"].push_back({{"children", {i + 1, i + 1}}});
           d["nodes"].push_back({{"mesh", 0}});
         });
       }, {}, "node 59 is reached twice"},
      {"a node listed twice in the scene", [&] {
         return WriteEdited(dir, "twice.gltf", [](json& d) { d["scenes"][0]["nodes"] = {0, 0}; });
       }, {}, "node 0 is reached twice"},
      {"a mesh placed too often", [&] {
         return WriteEdited(dir, "parts.gltf", [](json& d) {
           d["nodes"] = json::array();
           d["scenes"][0]["nodes"] = json::array();
           for (int i = 0; i < 20; ++i) {
             d["nodes"].push_back({{"mesh", 0}});
             d["scenes"][0]["nodes"].push_back(i);
           }
         });
       }, ModelLimits{.maxParts = 10}, "more than 10 primitives placed"},
      // The size limit held only for the .gltf itself.
      {"buffer over the size limit", buffer("bigbuf.gltf", "big.bin", 2000), ModelLimits{.maxFileBytes = 1500}, "big.bin\" too large"},
      {"buffer that is a folder", buffer("dirbuf.gltf", "folder.bin"), {}, "folder.bin\" is a folder"},
      {"buffer that is a FIFO", buffer("fifo.gltf", "pipe.bin"), {}, "pipe.bin\" is not a regular file"},
      {"buffer leading out", buffer("escape.gltf", "../../../../etc/passwd"), {}, "leads out of the model's folder"},
      {"valid buffer outside", buffer("m/out.gltf", "../outside/tri.bin"), {}, "leads out of the model's folder"},
      {"absolute buffer path", buffer("abs.gltf", dir.File("outside/tri.bin")), {}, "an absolute path"},
      {"link pointing out", buffer("m/linked.gltf", "link.bin"), {}, "a link that points out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    try {
      LoadGltfModel(path, c.limits);
      ADD_FAILURE() << "loaded";
    } catch (const ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// What stays allowed: a buffer in a subfolder or reached through a link
// inside the folder, "sub/../" that stays in, and data: URIs.
// A level naming a hostile model: the game refuses the data (exit 2) with the
// level, the model and the reason; it allocated terabytes before
// (std::bad_alloc, exit 1, no file named).
TEST(RenderModel, ALevelNamingAHostileModelIsRefusedWithExit2) {
  namespace fs = std::filesystem;
  TempDir dir;
  const fs::path assets = dir.path / "assets";
  fs::copy(build_info::kAssetDir, assets, fs::copy_options::recursive);
  TempDir scratch;
  const std::string model = WriteEdited(scratch, "hostile.gltf", [](json& d) { d["accessors"][0]["count"] = 1ull << 40; });
  fs::copy_file(model, assets / "models/hostile.gltf");
  fs::copy_file(scratch.File("tri.bin"), assets / "models/tri.bin");
  const fs::path level = assets / "levels/level_01.json";
  std::ifstream in(level);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::size_t at = text.find("models/station.glb");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::strlen("models/station.glb"), "models/hostile.gltf");
  std::ofstream(level) << text;
  const std::string err = dir.File("err");
  const int status = std::system((std::string(build_info::kTracklayer) + " sim --frames 1 --data '" + assets.string() + "' >/dev/null 2>'" + err + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream errIn(err);
  const std::string message((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("level_01.json"), std::string::npos) << message;
  EXPECT_NE(message.find("hostile.gltf: POSITION: accessor reaches past the end of its buffer view"), std::string::npos) << message;
}
