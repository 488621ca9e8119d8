#pragma once
// The 3D frame renderer: one directional light with hemisphere ambient,
// exponential distance fog, a shadow map fitted around the camera's focus,
// single and instanced meshes, and camera-facing particles.
//
// A frame:
//   renderer.BeginFrame(settings);            // camera matrices, light, fog, shadows
//   renderer.Draw(mesh, material, model);     // any number, in any order
//   renderer.Draw(railBatch);                 // instance batches (kept by the caller)
//   renderer.AddParticle(position, size, colour);
//   renderer.EndFrame();                      // shadows, opaque, sky, translucent, particles
// then the 2D layer (SpriteBatch) and the window's Swap.
//
// Submissions are only recorded until EndFrame; meshes and batches must stay
// alive until then. Storage is reused from frame to frame.
//
// GL state: every pass sets what it relies on (framebuffer, viewport, depth,
// culling, blending, program); EndFrame leaves blending off, depth test off,
// culling off, program 0 and vertex array 0 so the next user starts clean.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/instanced.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_map.h"
#include "platform/render/shadow_reach.h"
#include "platform/render/world_look.h"

namespace eng {

struct DirectionalLight {
  // The way the light travels (from the sun toward the ground): here from
  // behind the camera's right shoulder, so faces toward the viewer are lit.
  Vec3 direction = glm::normalize(Vec3(-0.5f, -1.0f, 0.55f));
  Vec3 color = DefaultLook().sunLight;
  float intensity = 0.66f;
  // Generous ambient keeps faces turned from the sun colourful, not grey.
  Vec3 skyAmbient = DefaultLook().skyAmbient;
  Vec3 groundAmbient = DefaultLook().groundAmbient;
};

struct FogSettings {
  Vec3 color = DefaultLook().horizon;
  float density = 0.018f; // per unit beyond start
  float start = 24.0f;    // clear air up to here
};

// Shadow lookups dominate the frame under the software rasteriser (at
// 540 x 960 on two threads: about 13 ms for one tap, 22 ms for four), so
// the soft edge is a choice.
enum class ShadowFilter {
  Pcf2x2,  // one bilinear comparison tap
  Pcf3x3,  // four taps: softer edges
};

struct ShadowSettings {
  bool enabled = true;
  ShadowFilter filter = ShadowFilter::Pcf2x2;
  Vec3 focus{0.0f};       // what the camera looks at: the box centres here
  float radius = 14.0f;   // half-width of the lit area that gets shadows
  float depth = 80.0f;    // extent along the light
  float strength = 0.85f; // 1: shadowed faces get ambient only
  float normalOffset = 0.05f;
  float bias = 0.0015f;
};

// A vertical gradient behind everything, from the fog colour at the
// horizon to `zenith` overhead, so the horizon melts into the fog.
struct SkySettings {
  bool enabled = true;
  Vec3 zenith = DefaultLook().zenith;
};

struct FrameSettings {
  Mat4 view{1.0f};        // world to camera (left-handed, camera looks along +Z)
  Mat4 projection{1.0f};  // e.g. glm::perspectiveLH_NO
  int width = 0;          // viewport in pixels
  int height = 0;
  GLuint framebuffer = 0; // 0: the window
  Color clearColor = Color(DefaultLook().horizon, 1.0f);
  DirectionalLight light;
  FogSettings fog;
  ShadowSettings shadow;
  SkySettings sky;
};

// Part of a mesh's index list: `count` indices from `first` (both multiples of 3).
struct IndexRange {
  std::size_t first = 0;
  std::size_t count = 0;
};

struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int instances = 0;
  int culled = 0;  // items and instances outside the view
  std::int64_t triangles = 0;
  int particles = 0;
};

class Renderer {
public:
  // Needs a current OpenGL 3.3 context; throws ShaderError if a shader fails.
  // A 1024 map over the default 28-unit box gives 3 cm texels; 2048 costs
  // about 5 ms more per frame in the software rasteriser.
  explicit Renderer(int shadowMapSize = 1024);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void BeginFrame(const FrameSettings& settings);
  void Draw(const GpuMesh& mesh, const Material& material, const Mat4& model);
  // Only part of the mesh: a caller that culls finer than whole meshes (terrain bands).
  void Draw(const GpuMesh& mesh, const Material& material, const Mat4& model, const IndexRange& range);
  // What everything else stands on (the ground): drawn after the rest of the
  // opaque scene, so the depth test skips shading it wherever something covers it.
  void DrawBackdrop(const GpuMesh& mesh, const Material& material, const Mat4& model, const IndexRange& range);
  void Draw(InstanceBatch& batch);
  void AddParticle(const Vec3& position, float size, const Color& color);
  // A flat, hard-edged rectangle in the world spanned by two half edges from
  // its centre, brighter the more squarely it faces the viewer (paper).
  void AddFlatParticle(const Vec3& position, const Vec3& halfAcross, const Vec3& halfAlong, const Color& color);
  void EndFrame();

  const RenderStats& Stats() const { return stats_; }
  const ShadowMap& Shadows() const { return *shadowMap_; }
  // Where the shadow casters submitted so far this frame can darken (null
  // without shadows): what is submitted after it must not cast.
  const ShadowReach* CasterReach();
  // A new shadow map of size x size texels (nothing when it already is).
  void SetShadowMapSize(int size);

private:
  struct Item {
    const GpuMesh* mesh;
    Material material;
    Mat4 model;
    Vec3 center;   // world bounding sphere
    float radius;
    IndexRange range;
    bool backdrop = false;
    float depthKey = 0.0f;  // squared distance from the eye, for drawing near to far
  };
  struct ParticleInstance {  // one per particle in the instance stream
    Vec4 posSize;
    Color color;
    Vec4 across{0.0f};  // a flat particle's half edges; w 1 marks it flat
    Vec4 along{0.0f};
  };
  struct MeshUniforms {
    GLint model = -1, normalMatrix = -1, viewProj = -1, color = -1, emissive = -1, unlit = -1,
          receiveShadow = -1, lightDir = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1, cameraPos = -1,
          fogColor = -1, fogDensity = -1, fogStart = -1, shadowMap = -1, lightViewProj = -1,
          shadowTexel = -1, shadowStrength = -1, normalOffset = -1, shadowBias = -1;
  };
  // One lit program variant with its uniform locations.
  struct MeshProgram {
    Shader shader;
    MeshUniforms u;
  };
  struct DepthUniforms {
    GLint model = -1, lightViewProj = -1;
  };

  static MeshProgram MakeMeshProgram(const char* name, std::initializer_list<std::string_view> defines);
  // A variant, compiled at its first use: a frame uses four of the six, and
  // each costs the start a millisecond or so.
  const MeshProgram& MeshVariant(int shadows, bool instanced);
  // The variant for this frame's shadow setting, instanced or not.
  const MeshProgram& Program(bool instanced);
  void SetFrameUniforms(const MeshProgram& p) const;
  // Whether a material is drawn with this frame's shadow lookup.
  bool Receives(const Material& m) const;
  static void SetMaterial(const MeshUniforms& u, const Material& m);
  void ShadowPass();
  void OpaquePass();
  void DrawOpaqueItems(const MeshProgram& program, bool receivers, bool backdrop);
  void DrawItem(const MeshProgram& program, const Item& item);
  void SkyPass();
  void UseSkyShader();  // built at first use
  void UseParticleShader();
  void TranslucentPass();
  void ParticlePass();

  // [no shadows, 2x2, 3x3][instanced]
  std::optional<MeshProgram> meshPrograms_[3][2];
  Shader depthShader_, depthInstancedShader_, particleShader_, skyShader_;
  GLint skyInverseViewProj_ = -1, skyCameraPos_ = -1, skyHorizon_ = -1, skyZenith_ = -1, skyCorners_ = -1;
  DepthUniforms depthU_, depthInstU_;
  GLint partViewProj_ = -1, partRight_ = -1, partUp_ = -1, partCameraPos_ = -1, partFogColor_ = -1,
        partFogDensity_ = -1, partFogStart_ = -1;
  std::optional<ShadowMap> shadowMap_;  // remade when its size changes
  GLuint particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
  std::size_t particleCapacity_ = 0;

  FrameSettings frame_;
  Mat4 viewProj_{1.0f};
  Vec3 cameraPos_{0.0f};
  Frustum frustum_;
  std::vector<Item> items_;
  std::size_t translucentCount_ = 0;
  std::vector<InstanceBatch*> batches_;
  std::vector<ParticleInstance> particles_;
  RenderStats stats_;
  ShadowReach reach_;
  std::size_t reachItems_ = 0, reachBatches_ = 0;  // what reach_ was built from
  bool reachBuilt_ = false;
  bool inFrame_ = false;
};

}  // namespace eng
