// tracklayer_peer_scene: writes the frame bench-render measures as plain
// data (JSON) for another engine to draw, so the two renderers can be timed
// on the same picture (scripts/bench-peer.sh, bench/peer/peer.gd).
//
// The scene is built as bench-render builds it: level 1 under way with the
// route bot, the track topped up to 2,000 rails, a few frames drawn. Then one
// frame is drawn with the lit and depth draw calls captured at the OpenGL
// level (libepoxy's function pointers), so what is written is exactly what
// our renderer drew: every mesh range with its vertices, every instance
// that was drawn in the view or into the shadow map (its batches culled by
// whole chunks, as the peer's multimeshes are), each with its material
// as the shader saw it, and the frame's camera, light, fog and shadow box.
// Particles, the sky and the HUD are not written.
//
// Coordinates are converted to a right-handed world (z mirrored): the
// picture and the triangles' winding on screen stay the same.
//
//   tracklayer_peer_scene --out FILE [--size WxH] [--level N] [--rails N] [--warmup N]
//                         [--screenshot FILE]   (the captured frame as a PNG)

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/instanced.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/window/window.h"
#include "player/player_controller.h"
#include "pools/lpool_manager.h"
#include "tools/route_bot.h"

namespace {

using Json = nlohmann::ordered_json;

// A mesh as drawn: one vertex buffer and one range of its index buffer.
using MeshKey = std::tuple<GLuint, GLuint, GLuint, std::size_t, GLsizei>;  // vao's vbo, ibo, stride, first, count

struct Look {
  float color[4] = {1, 1, 1, 1};
  float emissive[3] = {0, 0, 0};
  int unlit = 0;
  float receive = 1.0f;
  bool blend = false;
  bool cull = true;
  auto Tie() const {
    return std::tie(color[0], color[1], color[2], color[3], emissive[0], emissive[1], emissive[2], unlit, receive,
                    blend, cull);
  }
  bool operator<(const Look& o) const { return Tie() < o.Tie(); }
};

// One placed copy of a mesh: drawn in the view, into the shadow map, or both.
struct Copy {
  int mesh = -1;
  float model[16];
  Look look;
  bool inView = false;
  bool casts = false;
  bool instanced = false;
  std::size_t order = 0;  // first seen, to keep a track's neighbours together
};

struct Capture {
  bool on = false;
  std::map<MeshKey, int> meshIds;
  std::vector<Json> meshes;
  // Keyed by what identifies the copy in either pass: an instance by its
  // buffer and byte offset, a single mesh by its range and model matrix.
  std::map<std::vector<long long>, Copy> copies;
  Json frame;  // light, fog and camera uniforms, from the first lit draw
};

Capture gCapture;
PFNGLDRAWELEMENTSPROC gRealDrawElements = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC gRealDrawElementsInstanced = nullptr;

std::vector<unsigned char> ReadBuffer(GLuint buffer) {
  GLint previous = 0;
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  GLint size = 0;
  glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  if (size > 0) glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, bytes.data());
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
  return bytes;
}

struct Attribute {
  GLuint buffer = 0;
  GLint size = 0, type = 0, normalized = 0, stride = 0;
  std::size_t offset = 0;
  bool enabled = false;
};

Attribute ReadAttribute(GLuint index) {
  Attribute a;
  GLint v = 0;
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
  a.enabled = v != 0;
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &v);
  a.buffer = static_cast<GLuint>(v);
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
  void* pointer = nullptr;
  glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
  a.offset = reinterpret_cast<std::size_t>(pointer);
  return a;
}

// Component `c` of vertex `i` of an attribute, as a float.
float Component(const std::vector<unsigned char>& bytes, const Attribute& a, std::size_t i, int c) {
  const std::size_t componentSize = a.type == GL_FLOAT ? 4 : 1;
  const std::size_t stride = a.stride ? static_cast<std::size_t>(a.stride) : componentSize * static_cast<std::size_t>(a.size);
  const std::size_t at = a.offset + i * stride + static_cast<std::size_t>(c) * componentSize;
  if (at + componentSize > bytes.size()) return 0.0f;
  if (a.type == GL_FLOAT) {
    float f;
    std::memcpy(&f, &bytes[at], 4);
    return f;
  }
  return a.normalized ? static_cast<float>(bytes[at]) / 255.0f : static_cast<float>(bytes[at]);
}

GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

std::vector<float> UniformFloats(GLuint program, const char* name, int count) {
  std::vector<float> v(static_cast<std::size_t>(count), 0.0f);
  const GLint at = Uniform(program, name);
  if (at >= 0) glGetUniformfv(program, at, v.data());
  return v;
}

// Mirrors z: a point, a direction, or (both sides) a matrix.
void MirrorVec(float* v) { v[2] = -v[2]; }
void MirrorMatrix(float* m) {  // S * M * S, S = diag(1, 1, -1, 1), column-major
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      if ((col == 2) != (row == 2)) m[col * 4 + row] = -m[col * 4 + row];
}

int MeshFor(const Attribute& position, const Attribute& normal, const Attribute& color, GLuint ibo, std::size_t first,
            GLsizei count) {
  const MeshKey key{position.buffer, ibo, static_cast<GLuint>(position.stride), first, count};
  auto found = gCapture.meshIds.find(key);
  if (found != gCapture.meshIds.end()) return found->second;
  const std::vector<unsigned char> indexBytes = ReadBuffer(ibo);
  const std::vector<unsigned char> vertexBytes = ReadBuffer(position.buffer);
  const std::vector<unsigned char> normalBytes = normal.buffer == position.buffer ? vertexBytes : ReadBuffer(normal.buffer);
  const std::vector<unsigned char> colorBytes = color.buffer == position.buffer ? vertexBytes : ReadBuffer(color.buffer);
  // The range's vertices only, renumbered in the order first used.
  std::map<std::uint32_t, std::uint32_t> renumbered;
  Json positions = Json::array(), normals = Json::array(), colors = Json::array(), indices = Json::array();
  for (GLsizei k = 0; k < count; ++k) {
    std::uint32_t index = 0;
    const std::size_t at = first * 4 + static_cast<std::size_t>(k) * 4;
    if (at + 4 <= indexBytes.size()) std::memcpy(&index, &indexBytes[at], 4);
    auto [it, added] = renumbered.emplace(index, static_cast<std::uint32_t>(renumbered.size()));
    if (added) {
      float p[3], n[3];
      for (int c = 0; c < 3; ++c) {
        p[c] = Component(vertexBytes, position, index, c);
        n[c] = normal.enabled ? Component(normalBytes, normal, index, c) : (c == 1 ? 1.0f : 0.0f);
      }
      MirrorVec(p);
      MirrorVec(n);
      for (int c = 0; c < 3; ++c) {
        positions.push_back(p[c]);
        normals.push_back(n[c]);
      }
      for (int c = 0; c < 4; ++c)
        colors.push_back(color.enabled && c < color.size ? Component(colorBytes, color, index, c) : 1.0f);
    }
    indices.push_back(it->second);
  }
  const int id = static_cast<int>(gCapture.meshes.size());
  gCapture.meshes.push_back(Json{{"positions", positions}, {"normals", normals}, {"colors", colors}, {"indices", indices}});
  gCapture.meshIds.emplace(key, id);
  return id;
}

void RecordFrame(GLuint program) {
  auto v = [&](const char* name, int n) { return UniformFloats(program, name, n); };
  std::vector<float> light = v("uLightDir", 3), camera = v("uCameraPos", 3);
  MirrorVec(light.data());
  MirrorVec(camera.data());
  gCapture.frame = Json{{"light_direction", light},   {"light_color", v("uLightColor", 3)},
                        {"sky_ambient", v("uSkyAmbient", 3)}, {"ground_ambient", v("uGroundAmbient", 3)},
                        {"fog_color", v("uFogColor", 3)},      {"fog_density", v("uFogDensity", 1)[0]},
                        {"fog_start", v("uFogStart", 1)[0]},   {"camera_position", camera},
                        {"shadow_strength", v("uShadowStrength", 1)[0]}};
}

void Record(GLsizei count, const void* indices, GLsizei instances, bool instanced) {
  GLint value = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &value);
  const auto program = static_cast<GLuint>(value);
  const bool lit = Uniform(program, "uLightDir") >= 0;
  const bool depth = !lit && Uniform(program, "uLightViewProj") >= 0;
  if (!lit && !depth) return;  // the HUD, particles, the sky
  if (lit && gCapture.frame.empty()) RecordFrame(program);
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &value);
  const auto ibo = static_cast<GLuint>(value);
  const Attribute position = ReadAttribute(0), normal = ReadAttribute(1), color = ReadAttribute(2);
  const std::size_t first = reinterpret_cast<std::size_t>(indices) / 4;
  const int mesh = MeshFor(position, normal, color, ibo, first, count);

  Look look;
  if (lit) {
    const std::vector<float> c = UniformFloats(program, "uColor", 4), e = UniformFloats(program, "uEmissive", 3);
    std::copy(c.begin(), c.end(), look.color);
    std::copy(e.begin(), e.end(), look.emissive);
    const GLint unlit = Uniform(program, "uUnlit");
    if (unlit >= 0) glGetUniformiv(program, unlit, &look.unlit);
    look.receive = Uniform(program, "uReceiveShadow") >= 0 ? UniformFloats(program, "uReceiveShadow", 1)[0] : 0.0f;
    look.blend = glIsEnabled(GL_BLEND) != 0;
    look.cull = glIsEnabled(GL_CULL_FACE) != 0;
  }
  auto note = [&](const std::vector<long long>& key, const float* model, bool isInstance) {
    auto [it, added] = gCapture.copies.try_emplace(key);
    Copy& copy = it->second;
    if (added) {
      copy.mesh = mesh;
      std::memcpy(copy.model, model, sizeof copy.model);
      MirrorMatrix(copy.model);
      copy.instanced = isInstance;
      copy.order = gCapture.copies.size();
    }
    if (lit) {
      copy.inView = true;
      copy.look = look;
    } else {
      copy.casts = true;
    }
  };
  if (instanced) {
    const Attribute model = ReadAttribute(3);  // four columns from here
    const std::vector<unsigned char> bytes = ReadBuffer(model.buffer);
    const std::size_t stride = model.stride ? static_cast<std::size_t>(model.stride) : 64;
    for (GLsizei i = 0; i < instances; ++i) {
      const std::size_t at = model.offset + static_cast<std::size_t>(i) * stride;
      float m[16] = {};
      if (at + 64 <= bytes.size()) std::memcpy(m, &bytes[at], 64);
      note({0, static_cast<long long>(model.buffer), static_cast<long long>(at), mesh}, m, true);
    }
  } else {
    float m[16];
    glGetUniformfv(program, Uniform(program, "uModel"), m);
    std::vector<long long> key{1, mesh};
    for (float f : m) key.push_back(std::llround(f * 1e4f));
    note(key, m, false);
  }
}

void APIENTRY CaptureDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (gCapture.on && mode == GL_TRIANGLES && type == GL_UNSIGNED_INT) Record(count, indices, 1, false);
  gRealDrawElements(mode, count, type, indices);
}

void APIENTRY CaptureDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                           GLsizei instances) {
  if (gCapture.on && mode == GL_TRIANGLES && type == GL_UNSIGNED_INT) Record(count, indices, instances, true);
  gRealDrawElementsInstanced(mode, count, type, indices, instances);
}

// libepoxy resolves a function at its first call and then overwrites its
// pointer with the driver's: so both are called once (drawing nothing)
// before the pointers are taken over.
void HookDraws() {
  glDrawElements(GL_TRIANGLES, 0, GL_UNSIGNED_INT, nullptr);
  glDrawElementsInstanced(GL_TRIANGLES, 0, GL_UNSIGNED_INT, nullptr, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
  gRealDrawElements = epoxy_glDrawElements;
  gRealDrawElementsInstanced = epoxy_glDrawElementsInstanced;
  epoxy_glDrawElements = CaptureDrawElements;
  epoxy_glDrawElementsInstanced = CaptureDrawElementsInstanced;
}

Json MatrixJson(const float* m) { return Json(std::vector<float>(m, m + 16)); }

// The copies grouped as another engine would batch them: instances of one
// mesh and look in runs of at most `chunk` (our own batches cull in runs of
// 32), single meshes one each.
Json Items(std::size_t chunk) {
  std::vector<const Copy*> ordered;
  for (const auto& [key, copy] : gCapture.copies) ordered.push_back(&copy);
  std::sort(ordered.begin(), ordered.end(), [](const Copy* a, const Copy* b) { return a->order < b->order; });
  using Group = std::tuple<int, Look, bool, bool, bool>;
  std::map<Group, std::vector<const Copy*>> groups;
  std::vector<Group> groupOrder;
  for (const Copy* c : ordered) {
    const Group g{c->mesh, c->look, c->inView, c->casts, c->instanced};
    auto [it, added] = groups.try_emplace(g);
    if (added) groupOrder.push_back(g);
    it->second.push_back(c);
  }
  Json items = Json::array();
  for (const Group& g : groupOrder) {
    const std::vector<const Copy*>& list = groups[g];
    const bool instanced = std::get<4>(g);
    const std::size_t run = instanced ? chunk : 1;
    for (std::size_t start = 0; start < list.size(); start += run) {
      const Copy& c = *list[start];
      Json transforms = Json::array();
      for (std::size_t i = start; i < std::min(list.size(), start + run); ++i) transforms.push_back(MatrixJson(list[i]->model));
      items.push_back(Json{{"mesh", c.mesh},
                           {"instanced", instanced},
                           {"color", std::vector<float>(c.look.color, c.look.color + 4)},
                           {"emissive", std::vector<float>(c.look.emissive, c.look.emissive + 3)},
                           {"unlit", c.look.unlit != 0},
                           {"receive_shadow", c.look.receive > 0.5f},
                           {"blend", c.look.blend},
                           {"cull", c.look.cull},
                           {"in_view", c.inView},
                           {"casts_shadow", c.casts},
                           {"transforms", transforms}});
    }
  }
  return items;
}

void TopUpRails(int total) {
  PlayerController& player = *PlayerController::Instance();
  int have = static_cast<int>(player.rails.size());
  for (int i = 0; have < total; ++i, ++have)
    player.rails.emplace_back(&LPoolManager::Release("Rail", eng::Vec3(0.0f, 0.05f, -23.0f - static_cast<float>(i)),
                                                     eng::math::kIdentity));
}

int Usage(const char* problem) {
  std::fprintf(stderr,
               "tracklayer_peer_scene: %s\n"
               "usage: tracklayer_peer_scene --out FILE [--size WxH] [--level N] [--rails N] [--warmup N]\n"
               "       [--screenshot FILE]\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, shot;
  int width = 540, height = 960, level = 1, rails = 2000, warmup = 240;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return Usage(("no value after " + flag).c_str());
    const std::string value = argv[++i];
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    const bool isNumber = end && *end == '\0' && number >= 0;
    if (flag == "--out") {
      out = value;
    } else if (flag == "--screenshot") {
      shot = value;
    } else if (flag == "--size") {
      if (std::sscanf(value.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return Usage(("--size wants WxH, not " + value).c_str());
    } else if (flag == "--level" || flag == "--rails" || flag == "--warmup") {
      if (!isNumber) return Usage((flag + " wants a whole number, not " + value).c_str());
      (flag == "--level" ? level : flag == "--rails" ? rails : warmup) = static_cast<int>(number);
    } else {
      return Usage(("unknown option " + flag).c_str());
    }
  }
  if (out.empty()) return Usage("--out FILE is needed");

  std::unique_ptr<eng::Window> window;
  try {
    window = std::make_unique<eng::Window>(
        eng::WindowOptions{.width = width, .height = height, .resizable = false, .vsync = false, .hidden = true});
  } catch (const eng::WindowError& e) {
    std::fprintf(stderr, "tracklayer_peer_scene: no display to draw on (%s)\n", e.what());
    return 1;
  }
  const int w = window->DrawableWidth(), h = window->DrawableHeight();
  app::GameOptions game;
  game.inMemoryPrefs = true;
  game.level = level;
  game.screenWidth = w;
  game.screenHeight = h;
  std::unique_ptr<app::GameHost> host;
  try {
    host = std::make_unique<app::GameHost>(game);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tracklayer_peer_scene: %s\n", e.what());
    return 1;
  }
  eng::Scene& scene = host->GetScene();
  // Batches culled by whole chunks: the peer is given what such culling
  // keeps and culls its multimeshes (runs of the same chunks) its own way.
  const eng::SceneRendererOptions options{
      .shadowMapSize = 1024, .shadows = true, .softShadows = false, .cullEachCopy = false};
  eng::SceneRenderer renderer(scene, options);
  eng::HeadlessLoop loop(scene);
  RouteBot bot;
  loop.SetBeforeFrame([&](eng::Scene& s) { bot.BeforeFrame(s); });
  auto frame = [&] {
    SDL_PumpEvents();
    loop.Step();
    renderer.Render(w, h, 0);
    window->Swap();
  };
  for (int i = 0; i < warmup; ++i) frame();
  TopUpRails(rails);
  for (int i = 0; i < 10; ++i) frame();

  HookDraws();
  gCapture.on = true;
  frame();
  gCapture.on = false;
  if (!shot.empty()) {  // the same frame again, for comparing the two pictures
    renderer.Render(w, h, 0);
    eng::WriteScreenshotPng(shot, w, h);
    window->Swap();
  }

  const eng::Camera* camera = eng::Camera::Main(scene);
  if (!camera) {
    std::fprintf(stderr, "tracklayer_peer_scene: the scene has no main camera\n");
    return 1;
  }
  const eng::FrameSettings& settings = renderer.Environment();
  const eng::Mat4 viewMatrix = camera->ViewMatrix();
  float view[16];
  std::memcpy(view, &viewMatrix[0][0], sizeof view);
  MirrorMatrix(view);
  // Where the view meets the ground: the shadowed area is around it.
  const eng::Transform& t = camera->GetTransform();
  const eng::Vec3 forward = t.Forward();
  eng::Vec3 ground = t.Position() + forward * 12.0f;
  if (forward.y < -0.05f) ground = t.Position() + forward * (-t.Position().y / forward.y);
  float focus[3] = {ground.x, ground.y, ground.z};
  MirrorVec(focus);
  const float fovY = camera->fieldOfView, zNear = camera->nearClip, zFar = camera->farClip;
  Json doc;
  doc["size"] = {w, h};
  doc["clear_color"] = {settings.clearColor.x, settings.clearColor.y, settings.clearColor.z};
  doc["camera"] = Json{{"view", MatrixJson(view)}, {"fov_y_degrees", fovY}, {"near", zNear}, {"far", zFar}};
  doc["shadow"] = Json{{"focus", std::vector<float>(focus, focus + 3)},
                       {"radius", settings.shadow.radius},
                       {"depth", settings.shadow.depth},
                       {"map_size", options.shadowMapSize}};
  doc["frame"] = gCapture.frame;
  doc["meshes"] = gCapture.meshes;
  doc["items"] = Items(eng::InstanceBatch::kChunk);
  std::ofstream file(out);
  file << doc.dump();
  if (!file) {
    std::fprintf(stderr, "tracklayer_peer_scene: could not write %s\n", out.c_str());
    return 1;
  }
  std::size_t triangles = 0, copies = 0;
  for (const Json& m : gCapture.meshes) triangles += m["indices"].size() / 3;
  for (const auto& [key, copy] : gCapture.copies) copies += copy.inView ? 1 : 0;
  std::fprintf(stderr, "tracklayer_peer_scene: %zu meshes (%zu triangles), %zu copies in view, %zu in all -> %s\n",
               gCapture.meshes.size(), triangles, copies, gCapture.copies.size(), out.c_str());
  return 0;
}
