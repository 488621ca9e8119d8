// glTF model files: the shipped model against the builder it was exported
// from, placement and colours of a hand-written file, and refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "art/props.h"
#include "art/register_art.h"
#include "platform/core/json_text_io.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_loader.h"
#include "platform/register_platform.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_library.h"
#include "build_info.h"
#include "temp_dir.h"

using namespace eng;
using json = nlohmann::json;

namespace {

// Opening truncates, so a file of the same name from an earlier case is replaced. The stream
// closes on return, which puts the bytes on disk before the caller loads them.
void WriteBytes(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// One triangle as a .gltf with its buffer in tri.bin: three positions then
// three 16-bit indices; `indices` lets a case point past the vertices.
std::string WriteTriangle(const TempDir& dir, const std::vector<std::uint16_t>& indices = {0, 1, 2},
                          const std::string& bufferUri = "tri.bin") {
  // Nine floats take 36 bytes, the number written out below as the first view's byteLength and the
  // second view's byteOffset. Change the number of vertices and those two and the first accessor's
  // count have to follow.
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // With the default three indices this is 36 + 6 = 42 bytes, the length the buffer cases below
  // declare by default.
  std::vector<unsigned char> bin(sizeof positions + indices.size() * 2);
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + sizeof positions, indices.data(), indices.size() * 2);
  // The name on disk stays tri.bin whatever `bufferUri` says, so passing "absent.bin" gives a
  // document whose buffer does not exist.
  WriteBytes(dir.File("tri.bin"), bin.data(), bin.size());
  // The literal leaves out the buffers, the second view's byteLength and the second accessor's
  // count. All three depend on the arguments and are filled in afterwards.
  json doc = ParseJson(R"({
    "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1]}}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
      {"bufferView": 1, "componentType": 5123, "type": "SCALAR"}]})");
  // The outer braces make the array, the next pair its single object, and the inner pairs the
  // object's members.
  doc["buffers"] = {{{"uri", bufferUri}, {"byteLength", bin.size()}}};
  doc["bufferViews"][1]["byteLength"] = indices.size() * 2;
  doc["accessors"][1]["count"] = indices.size();
  const std::string path = dir.File("tri.gltf");
  // The temporary stream closes at the end of the statement, so the document is complete before
  // its path is returned.
  std::ofstream(path) << DumpJson(doc);
  return path;
}

// The document WriteTriangle writes, changed by `edit`, as DIR/NAME.
std::string WriteEdited(const TempDir& dir, const std::string& name, const std::function<void(json&)>& edit) {
  const std::string base = WriteTriangle(dir);
  std::stringstream text;
  text << std::ifstream(base).rdbuf();
  json doc = ParseJson(text.str());
  edit(doc);
  const std::string path = dir.File(name);
  // NAME may contain a folder, as in "m/out.gltf", which has to exist before the stream can create
  // the file.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << DumpJson(doc);
  return path;
}

}  // namespace

// Fails when the station's builder changed after the model was written:
// run scripts/export_models.sh.
TEST(RenderModel, ShippedStationIsItsBuilderMesh) {
  const MeshData built = art::BuildStation();
  const MeshData loaded = LoadGltfModel(std::string(build_info::kAssetDir) + "/models/station.glb");
  // Counts and bounds are compared first, since they tell more about a changed builder than one
  // differing vertex would.
  ASSERT_EQ(loaded.indices.size(), built.indices.size());
  const Bounds a = loaded.ComputeBounds(), b = built.ComputeBounds();
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
  // Exported and read back exactly: the game looks the same drawn from the file.
  ASSERT_EQ(loaded.vertices.size(), built.vertices.size());
  for (std::size_t i = 0; i < built.vertices.size(); ++i) {
    // Equality is exact, with no tolerance. ASSERT stops at the first vertex that differs, so one
    // changed shape does not print a failure for each vertex.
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
  // Along x the file's triangle spans 0 to 1, the node's translation makes that 2 to 3, and
  // mirroring turns it into -3 to -2. The bounds swap ends: the largest x in the file becomes the
  // smallest here.
  EXPECT_EQ(b.min, Vec3(-3.0f, 0.0f, 0.0f));
  EXPECT_EQ(b.max, Vec3(-2.0f, 1.0f, 0.0f));
  // Without normals in the file, face normals that agree with the winding.
  const Vec3 n = FaceNormal(m.vertices[m.indices[0]].position, m.vertices[m.indices[1]].position,
                            m.vertices[m.indices[2]].position);
  // Mirroring a single axis reverses a triangle's winding, so normals and index order can easily
  // end up disagreeing. A dot product near 1 shows that they point to the same side.
  EXPECT_GT(glm::dot(n, m.vertices[m.indices[0]].normal), 0.99f);
  // The triangle lies in the plane z = 0, so its normal runs along z. Either sign is accepted
  // here.
  EXPECT_NEAR(std::abs(n.z), 1.0f, 1e-6f);
  // The file has no vertex colours, so the material's baseColorFactor has to arrive unchanged on
  // the vertices.
  for (const Vertex& v : m.vertices) EXPECT_EQ(v.color, Color(1.0f, 0.5f, 0.25f, 1.0f));
}

TEST(RenderModel, BrokenFilesAreRefusedWithTheFileAndTheReason) {
  TempDir dir;
  const std::string station = std::string(build_info::kAssetDir) + "/models/station.glb";
  std::ifstream in(station, std::ios::binary);
  const std::vector<char> glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A station file that could not be opened would leave `glb` empty, and the cases below halve it
  // and write to its fourth byte.
  ASSERT_GT(glb.size(), 100u);

  // `make` runs only when its case is reached. Several cases write the same tri.gltf and tri.bin,
  // so building all files up front would leave only the last version on disk. Empty `limits` keep
  // the defaults, and `reason` is a part of the expected message, not all of it.
  struct Case {
    const char* what;
    std::function<std::string()> make;  // returns the file to load
    ModelLimits limits;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"truncated", [&] {
         // The first half keeps an intact header, which still states the full length, so the file
         // has to be recognised as shorter than it claims.
         WriteBytes(dir.File("cut.glb"), glb.data(), glb.size() / 2);
         return dir.File("cut.glb");
       }, {}, "truncated"},
      {"wrong magic", [&] {
         std::vector<char> bad = glb;
         // A .glb starts with the four bytes "glTF"; this makes them "glTX" and leaves the rest as
         // it was.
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
      // Only ModelError is caught. Another exception type ends the whole test as failed, and the
      // cases after it do not run.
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
  // This copy is a perfectly good buffer, so the cases that reach for it can be refused only for
  // where it lies, not for what it holds.
  fs::copy_file(dir.File("tri.bin"), dir.File("outside/tri.bin"));
  // 2000 bytes is above the 1500 byte limit of its case, and the document declares the same
  // length, so size is the only thing wrong with it.
  std::vector<unsigned char> big(2000);
  WriteBytes(dir.File("big.bin"), big.data(), big.size());
  fs::create_directories(dir.path / "folder.bin");
  // Opening a FIFO for reading blocks until something opens it for writing, which nothing here
  // does. A loader that opened it before checking its type would hang the test.
  ASSERT_EQ(mkfifo(dir.File("pipe.bin").c_str(), 0600), 0);
  // The link itself sits in m beside the model, so its name alone looks harmless. Only following
  // it shows that the target is in the sibling folder.
  fs::create_symlink(dir.path / "outside/tri.bin", dir.path / "m/link.bin");
  // Returns a `make` function for a document whose only buffer is replaced. Name, uri and length
  // are captured by copy because they are gone once this lambda returns; `dir` lives as long as
  // the test and can be held by reference.
  auto buffer = [&](const std::string& name, const std::string& uri, std::size_t length = 42) {
    return [=, &dir] {
      return WriteEdited(dir, name, [&](json& d) { d["buffers"][0] = {{"uri", uri}, {"byteLength", length}}; });
    };
  };
  // Changes the count of the POSITION accessor only, while its view stays at 36 bytes, room for
  // three vertices of 12 bytes. The wrapping case uses (2^64 + 2) / 3: times 12 that is 4 * 2^64 +
  // 8, which leaves just 8 in 64 bits.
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
           // Nodes 0 to 58 each list the next node twice, so a walk that does not remember its
           // visits would reach node 59 2^59 times. Going depth first, the first repeat is the
           // second entry of node 58, which is why the message names node 59 and not node 1.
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
           // The scene already lists node 0. Without emptying the list, node 0 would appear twice
           // and the file would be refused for that instead of for its number of parts.
           d["scenes"][0]["nodes"] = json::array();
           for (int i = 0; i < 20; ++i) {
             // Twenty separate nodes share one mesh and each is listed once, so the rule against
             // repeated nodes is kept and only the limit of 10 placed primitives is broken.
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
      // Running out of memory raises std::bad_alloc, which is not a ModelError, so a case that
      // allocates by the file's claims fails the test here.
      LoadGltfModel(path, c.limits);
      ADD_FAILURE() << "loaded";
    } catch (const ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      // Reasons such as big.bin" too large include the buffer's name, so a refusal of the .gltf
      // itself for its size would not satisfy them.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// What stays allowed: a buffer in a subfolder or reached through a link
// inside the folder, "sub/../" that stays in, and data: URIs.
TEST(RenderModel, BuffersInsideTheFolderAndDataUrisLoad) {
  TempDir dir;
  namespace fs = std::filesystem;
  WriteTriangle(dir);
  fs::create_directories(dir.path / "sub");
  fs::copy_file(dir.File("tri.bin"), dir.File("sub/tri.bin"));
  // A relative link target is resolved from the folder holding the link, so this leads to the copy
  // in sub and stays inside the model's folder.
  fs::create_symlink("sub/tri.bin", dir.path / "inner.bin");
  std::ifstream in(dir.File("tri.bin"), std::ios::binary);
  const std::string bin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string base64;
  // Past the end this gives 0, which fills up an incomplete last group. The cast through unsigned
  // char keeps bytes from 0x80 up from turning into large sign-extended values.
  auto byte = [&](std::size_t i) { return i < bin.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(bin[i])) : 0u; };
  for (std::size_t i = 0; i < bin.size(); i += 3) {
    // Three bytes become one 24-bit number, read back as four 6-bit indices into the alphabet. The
    // bytes 00 00 80 give 128, whose indices 0, 0, 2, 0 spell "AACA".
    const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    base64 += alphabet[v >> 18 & 63];
    base64 += alphabet[v >> 12 & 63];
    // A missing second or third byte is written as '='. The 42 bytes here divide evenly by three,
    // so this buffer becomes 56 characters without padding.
    base64 += i + 1 < bin.size() ? alphabet[v >> 6 & 63] : '=';
    base64 += i + 2 < bin.size() ? alphabet[v & 63] : '=';
  }
  for (const std::string& uri : std::vector<std::string>{"sub/tri.bin", "inner.bin", "sub/../tri.bin",
                                                         "data:application/octet-stream;base64," + base64}) {
    SCOPED_TRACE(uri);
    // Only the uri changes; the declared byteLength of 42 fits because all four forms lead to the
    // same bytes.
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
  // Both files move together, because the document names its buffer relative to its own folder.
  std::filesystem::rename(dir.File("tri.gltf"), dir.File("models/tri.gltf"));
  std::filesystem::rename(dir.File("tri.bin"), dir.File("models/tri.bin"));
  const std::string previousRoot = AssetRoot();
  // Scene data names the model as "models/tri.gltf", which is found below this root.
  SetAssetRoot(dir.path.string());
  // Loads a scene with one MeshRenderer using `mesh` and returns the error text, or an empty
  // string when it loads. "props.json" is only the name given for messages; no such file is
  // written.
  auto load = [](const std::string& mesh) -> std::string {
    Scene scene;
    json doc = ParseJson(R"({"objects": [{"name": "Prop", "components": [{"type": "MeshRenderer"}]}]})");
    doc["objects"][0]["components"][0]["mesh"] = mesh;
    try {
      LoadSceneJson(scene, doc, "props.json");
    } catch (const SceneLoadError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(load("models/tri.gltf"), "");
  // The scene is already destroyed here, yet the model is still found in the library under the
  // string the scene data used.
  const int id = MeshLibrary::Find("models/tri.gltf");
  ASSERT_GE(id, 0);
  EXPECT_EQ(MeshLibrary::Build(id).indices.size(), 3u);
  // The message has to name both the scene data and the model, so that a wrong mesh name can be
  // traced to where it was written.
  const std::string error = load("models/missing.glb");
  EXPECT_NE(error.find("props.json"), std::string::npos) << error;
  EXPECT_NE(error.find("models/missing.glb: cannot be read"), std::string::npos) << error;
  SetAssetRoot(previousRoot);
}

TEST(RenderModel, ExportCommandWritesTheLibraryMesh) {
  // The command runs in a process of its own. Registering here is for this process, which builds
  // "crate" itself to compare with the exported file.
  art::RegisterArt();
  TempDir dir;
  const std::string out = dir.File("crate.glb");
  auto run = [&](const std::string& args) {
    // std::system returns a wait status, not the exit code: on Linux exit code 2 arrives as 512
    // and has to be unpacked. Anything but a normal exit becomes -1, which matches none of the
    // expected codes.
    const int status = std::system((std::string(build_info::kTracklayer) + " export-model " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The rest reads the exported file, so there is no point in going on without it.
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

// A level naming a hostile model: the game refuses the data (exit 2) with the
// level, the model and the reason; it allocated terabytes before
// (std::bad_alloc, exit 1, no file named).
TEST(RenderModel, ALevelNamingAHostileModelIsRefusedWithExit2) {
  namespace fs = std::filesystem;
  TempDir dir;
  const fs::path assets = dir.path / "assets";
  // The level is changed below, so the game is run on a copy of the whole asset folder and the
  // shipped one stays as it is.
  fs::copy(build_info::kAssetDir, assets, fs::copy_options::recursive);
  // WriteEdited also leaves a tri.gltf behind. Working in a second folder means that only the two
  // files needed are copied into the assets.
  TempDir scratch;
  const std::string model = WriteEdited(scratch, "hostile.gltf", [](json& d) { d["accessors"][0]["count"] = 1ull << 40; });
  fs::copy_file(model, assets / "models/hostile.gltf");
  // With the buffer in place beside the model, the refusal has to come from the accessor's count
  // and not from a missing file.
  fs::copy_file(scratch.File("tri.bin"), assets / "models/tri.bin");
  const fs::path level = assets / "levels/level_01.json";
  std::ifstream in(level);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::size_t at = text.find("models/station.glb");
  // Guards the replace below, which throws std::out_of_range when given npos as its position.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::strlen("models/station.glb"), "models/hostile.gltf");
  // The temporary stream closes at the end of the statement, so the game started below reads the
  // finished level.
  std::ofstream(level) << text;
  const std::string err = dir.File("err");
  // Standard error goes to a file so that the message can be checked afterwards. The single quotes
  // keep paths containing spaces in one piece for the shell.
  const int status = std::system((std::string(build_info::kTracklayer) + " sim --frames 1 --data '" + assets.string() + "' >/dev/null 2>'" + err + "'").c_str());
  // WEXITSTATUS means something only after a normal exit, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream errIn(err);
  const std::string message((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("level_01.json"), std::string::npos) << message;
  EXPECT_NE(message.find("hostile.gltf: POSITION: accessor reaches past the end of its buffer view"), std::string::npos) << message;
}
