/*
 * Records meshes, instance batches and particles between BeginFrame and EndFrame, then draws them
 * with OpenGL in a fixed chain of passes: shadow map, opaque scene, sky, translucent items,
 * particles. BeginFrame copies the settings and derives the camera, frustum and light fit that the
 * submissions and passes read. The passes share the recorded lists and reorder them in place, so
 * the count of translucent items taken in the opaque pass decides whether the translucent pass
 * runs at all. Mesh programs come in variants by shadow filter and instancing, each compiled on
 * first request and kept.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "platform/render/frustum.h"
#include "platform/render/scene_shaders.h"
#include "platform/render/sky_region.h"

namespace eng {
namespace {

// Alpha of 0.999 or more counts as opaque, so 0.9995 is drawn solid. For single items this decides
// both the pass they are drawn in and whether they may cast a shadow.
bool Translucent(const Material& m) { return m.color.w < 0.999f; }


// OpaquePass binds the shadow map to this unit and SetFrameUniforms hands the same number to the
// sampler, so the two must agree.
constexpr GLint kShadowUnit = 1;

}  // namespace

// The sky and the particles are compiled the first time they are drawn: the
// game's first frames show neither (the sky lies above its camera's view),
// and every program built before the first frame delays it.
void Renderer::UseSkyShader() {
  // An id of zero means not built yet. The locations belong to this program object and are looked
  // up in the same step, so they must be fetched again if the shader is ever replaced.
  if (!skyShader_.Id()) {
    skyShader_ = Shader("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    skyInverseViewProj_ = skyShader_.Uniform("uInverseViewProj");
    skyCameraPos_ = skyShader_.Uniform("uCameraPos");
    skyHorizon_ = skyShader_.Uniform("uHorizon");
    skyZenith_ = skyShader_.Uniform("uZenith");
    skyCorners_ = skyShader_.Uniform("uCorners");
  }
  // Bound on every call, not just the first, because the uniform writes that follow go to
  // whichever program is current.
  skyShader_.Use();
}

void Renderer::UseParticleShader() {
  if (!particleShader_.Id()) {
    particleShader_ = Shader("particles", shaders::kParticleVertex, shaders::kParticleFragment);
    partViewProj_ = particleShader_.Uniform("uViewProj");
    partRight_ = particleShader_.Uniform("uCameraRight");
    partUp_ = particleShader_.Uniform("uCameraUp");
    partCameraPos_ = particleShader_.Uniform("uCameraPos");
    partFogColor_ = particleShader_.Uniform("uFogColor");
    partFogDensity_ = particleShader_.Uniform("uFogDensity");
    partFogStart_ = particleShader_.Uniform("uFogStart");
  }
  particleShader_.Use();
}

Renderer::Renderer(int shadowMapSize)
    : depthShader_("shadow depth", shaders::kShadowVertex, shaders::kShadowFragment),
      depthInstancedShader_("shadow depth (instanced)", shaders::kShadowVertex, shaders::kShadowFragment,
                            {"INSTANCED"}),
      shadowMap_(std::in_place, shadowMapSize) {
  depthU_ = {depthShader_.Uniform("uModel"), depthShader_.Uniform("uLightViewProj")};
  // The instanced program takes no single model matrix, so that location stays at -1 and
  // ShadowPass never sets it.
  depthInstU_ = {-1, depthInstancedShader_.Uniform("uLightViewProj")};

  // Particle quad (triangle strip) plus a per-instance stream of centre+size,
  // colour and, for flat particles, their two half edges.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleQuad_);
  glGenBuffers(1, &particleInstances_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  // Attributes 1-4: one vec4 of the instance each.
  const std::size_t instanceFields[] = {offsetof(ParticleInstance, posSize), offsetof(ParticleInstance, color),
                                        offsetof(ParticleInstance, across), offsetof(ParticleInstance, along)};
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i + 1);
    // The pointer call records the buffer bound at that moment, so the instance buffer has to be
    // bound before this loop. ParticlePass can later give that buffer new storage without
    // repeating the setup, since its name stays the same.
    glVertexAttribPointer(i + 1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(instanceFields[i]));
    // A divisor of 1 advances the attribute once per instance, so all four corners of a quad read
    // the same particle. Attribute 0 keeps divisor 0 and advances per corner.
    glVertexAttribDivisor(i + 1, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  items_.reserve(256);
  batches_.reserve(16);
  particles_.reserve(1024);
}

// The GL context must still be current here, since the names are deleted through it.
Renderer::~Renderer() {
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleQuad_);
  glDeleteBuffers(1, &particleInstances_);
}

// All variants are built from the same vertex and fragment source and differ only in their
// defines, so a new uniform has to be added both to MeshUniforms and to this list.
Renderer::MeshProgram Renderer::MakeMeshProgram(const char* name, std::initializer_list<std::string_view> defines) {
  MeshProgram p{Shader(name, shaders::kMeshVertex, shaders::kMeshFragment, defines), {}};
  const Shader& s = p.shader;
  MeshUniforms& u = p.u;
  u.model = s.Uniform("uModel");
  u.normalMatrix = s.Uniform("uNormalMatrix");
  u.viewProj = s.Uniform("uViewProj");
  u.color = s.Uniform("uColor");
  u.emissive = s.Uniform("uEmissive");
  u.unlit = s.Uniform("uUnlit");
  u.receiveShadow = s.Uniform("uReceiveShadow");
  u.lightDir = s.Uniform("uLightDir");
  u.lightColor = s.Uniform("uLightColor");
  u.skyAmbient = s.Uniform("uSkyAmbient");
  u.groundAmbient = s.Uniform("uGroundAmbient");
  u.cameraPos = s.Uniform("uCameraPos");
  u.fogColor = s.Uniform("uFogColor");
  u.fogDensity = s.Uniform("uFogDensity");
  u.fogStart = s.Uniform("uFogStart");
  u.shadowMap = s.Uniform("uShadowMap");
  u.lightViewProj = s.Uniform("uLightViewProj");
  u.shadowTexel = s.Uniform("uShadowTexel");
  u.shadowStrength = s.Uniform("uShadowStrength");
  u.normalOffset = s.Uniform("uNormalOffset");
  u.shadowBias = s.Uniform("uShadowBias");
  return p;
}

// `shadows` must be 0, 1 or 2, as it indexes the table directly. The returned reference stays good
// for the renderer's life, because an entry is filled once and never reset.
const Renderer::MeshProgram& Renderer::MeshVariant(int shadows, bool instanced) {
  std::optional<MeshProgram>& p = meshPrograms_[shadows][instanced ? 1 : 0];
  if (p) return *p;
  // Packs both choices into one number: 2x2 shadows with instancing gives 1 * 2 + 1 = 3. The
  // default case is 5, soft shadows with instancing.
  switch (shadows * 2 + (instanced ? 1 : 0)) {
    case 0: p = MakeMeshProgram("mesh", {}); break;
    case 1: p = MakeMeshProgram("mesh (instanced)", {"INSTANCED"}); break;
    case 2: p = MakeMeshProgram("mesh (shadows)", {"SHADOWS"}); break;
    case 3: p = MakeMeshProgram("mesh (instanced, shadows)", {"SHADOWS", "INSTANCED"}); break;
    case 4: p = MakeMeshProgram("mesh (soft shadows)", {"SHADOWS", "SOFT_SHADOWS"}); break;
    default: p = MakeMeshProgram("mesh (instanced, soft shadows)", {"SHADOWS", "SOFT_SHADOWS", "INSTANCED"}); break;
  }
  return *p;
}

const Renderer::MeshProgram& Renderer::Program(bool instanced) {
  // Yields 0 without shadows, 1 for Pcf2x2 and 2 for Pcf3x3, the first index of meshPrograms_.
  const int shadows = !frame_.shadow.enabled ? 0 : (frame_.shadow.filter == ShadowFilter::Pcf3x3 ? 2 : 1);
  return MeshVariant(shadows, instanced);
}

void Renderer::BeginFrame(const FrameSettings& settings) {
  // Checked before anything is changed, so a stray second call leaves the frame being recorded
  // intact.
  if (inFrame_) throw std::logic_error("Renderer::BeginFrame called twice without EndFrame");
  inFrame_ = true;
  frame_ = settings;
  // Normalised before the shadow fit and the shaders use it. A zero vector has no direction and
  // would turn into NaNs here.
  frame_.light.direction = glm::normalize(frame_.light.direction);
  viewProj_ = frame_.projection * frame_.view;
  // The inverse of the view matrix takes camera space to the world, so its last column is the
  // eye's world position.
  cameraPos_ = Vec3(glm::inverse(frame_.view)[3]);
  frustum_ = Frustum::FromViewProjection(viewProj_);
  items_.clear();
  batches_.clear();
  particles_.clear();
  stats_ = {};
  // The counts alone can't tell frames apart: 40 items and 3 batches last frame and again this
  // frame would pass for the same casters.
  reachBuilt_ = false;
  // Fitted here and not in ShadowPass because CasterReach needs the light's matrix while
  // submissions are still coming in.
  if (frame_.shadow.enabled)
    shadowMap_->Fit(frame_.light.direction, frame_.shadow.focus, frame_.shadow.radius, frame_.shadow.depth);
}

const ShadowReach* Renderer::CasterReach() {
  if (!frame_.shadow.enabled) return nullptr;
  // Within a frame both lists only grow, so equal sizes mean nothing was submitted since the last
  // build. Otherwise the reach is rebuilt from scratch in the same object, which changes what an
  // earlier returned pointer shows.
  if (reachBuilt_ && reachItems_ == items_.size() && reachBatches_ == batches_.size()) return &reach_;
  // The same casters the shadow pass draws, each by its box.
  const Mat4& light = shadowMap_->LightViewProjection();
  const Frustum lightFrustum = Frustum::FromViewProjection(light);
  reach_.Reset(light, shadowMap_->Size(), frame_.shadow.normalOffset);
  for (const Item& it : items_)
    if (it.material.castShadow && !Translucent(it.material) && lightFrustum.SphereVisible(it.center, it.radius))
      reach_.AddCaster(it.mesh->LocalBounds().min, it.mesh->LocalBounds().max, it.model);
  for (const InstanceBatch* b : batches_) {
    // For batches castShadow alone decides, just as in ShadowPass. The two tests have to stay in
    // step, or the reach would no longer match the shadows drawn.
    if (!b->material.castShadow) continue;
    const GpuMesh& mesh = *b->Mesh();
    const Bounds& bounds = mesh.LocalBounds();
    const Vec4 localCenter(bounds.Center(), 1.0f);
    // Instance by instance: the chunk spheres are only brought up to date at EndFrame.
    for (const Mat4& m : b->Matrices()) {
      const Vec3 center(m * localCenter);
      const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
      if (lightFrustum.SphereVisible(center, mesh.BoundingRadius() * scale)) reach_.AddCaster(bounds.min, bounds.max, m);
    }
  }
  reachItems_ = items_.size();
  reachBatches_ = batches_.size();
  reachBuilt_ = true;
  return &reach_;
}

void Renderer::Draw(const GpuMesh& mesh, const Material& material, const Mat4& model) {
  Draw(mesh, material, model, IndexRange{0, static_cast<std::size_t>(mesh.IndexCount())});
}

void Renderer::Draw(const GpuMesh& mesh, const Material& material, const Mat4& model, const IndexRange& range) {
  // Nothing is recorded for an empty mesh or range, which DrawBackdrop has to allow for.
  if (mesh.Empty() || range.count == 0) return;
  // The longest axis scales the bounding radius, so uneven scaling does not shrink the sphere too
  // far: scales of 1, 2 and 1 turn a radius of 0.5 into 1.0.
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  // Material and matrix are copied, the mesh is kept by pointer. The sphere covers the whole mesh
  // even when only a range of it is drawn, so culling a partial draw is conservative.
  items_.push_back({&mesh, material, model, Vec3(model * Vec4(mesh.LocalBounds().Center(), 1.0f)),
                    mesh.BoundingRadius() * scale, range});
}

void Renderer::DrawBackdrop(const GpuMesh& mesh, const Material& material, const Mat4& model, const IndexRange& range) {
  const std::size_t before = items_.size();
  Draw(mesh, material, model, range);
  // Draw may have dropped the submission. Without the size check the flag would land on an earlier
  // item, or back() would be called on an empty list.
  if (items_.size() > before) items_.back().backdrop = true;
}

void Renderer::Draw(InstanceBatch& batch) {
  if (batch.Count() == 0 || !batch.Mesh() || batch.Mesh()->Empty()) return;
  // Only the pointer is kept, so the batch is drawn with the contents it has at EndFrame, and one
  // submitted twice is drawn twice.
  batches_.push_back(&batch);
}

void Renderer::AddParticle(const Vec3& position, float size, const Color& color) {
  // The half edges keep their zero defaults, and with them the w of 0 that tells a camera-facing
  // particle from a flat one.
  particles_.push_back({Vec4(position, size), color});
}

void Renderer::AddFlatParticle(const Vec3& position, const Vec3& halfAcross, const Vec3& halfAlong, const Color& color) {
  // The full length of the longer side: half edges 0.1 and 0.3 long give a size of 0.6.
  const float size = 2.0f * std::max(glm::length(halfAcross), glm::length(halfAlong));
  particles_.push_back({Vec4(position, size), color, Vec4(halfAcross, 1.0f), Vec4(halfAlong, 0.0f)});
}

// Uniform values are stored per program object, so each variant needs this once a frame before its
// first draw. It also leaves the program bound, which SetMaterial and DrawItem rely on.
void Renderer::SetFrameUniforms(const MeshProgram& p) const {
  const MeshUniforms& u = p.u;
  p.shader.Use();
  const DirectionalLight& l = frame_.light;
  Shader::Set(u.viewProj, viewProj_);
  Shader::Set(u.lightDir, l.direction);
  Shader::Set(u.lightColor, l.color * l.intensity);
  Shader::Set(u.skyAmbient, l.skyAmbient);
  Shader::Set(u.groundAmbient, l.groundAmbient);
  Shader::Set(u.cameraPos, cameraPos_);
  Shader::Set(u.fogColor, frame_.fog.color);
  Shader::Set(u.fogDensity, frame_.fog.density);
  Shader::Set(u.fogStart, frame_.fog.start);
  Shader::Set(u.shadowMap, kShadowUnit);
  Shader::Set(u.lightViewProj, shadowMap_->LightViewProjection());
  // The width of one texel in texture coordinates, 1/1024 or about 0.00098 for the default map.
  Shader::Set(u.shadowTexel, 1.0f / static_cast<float>(shadowMap_->Size()));
  Shader::Set(u.shadowStrength, frame_.shadow.strength);
  Shader::Set(u.normalOffset, frame_.shadow.normalOffset);
  Shader::Set(u.shadowBias, frame_.shadow.bias);
}

void Renderer::SetMaterial(const MeshUniforms& u, const Material& m) {
  Shader::Set(u.color, m.color);
  Shader::Set(u.emissive, m.emissive);
  Shader::Set(u.unlit, m.unlit ? 1 : 0);
  Shader::Set(u.receiveShadow, m.receiveShadow ? 1.0f : 0.0f);
}

// Draws depth only, from the light's side. Batches must have been synced first, as DrawVisible is
// used on them here.
void Renderer::ShadowPass() {
  shadowMap_->BeginPass();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Open meshes cast with both faces: thin props (sleepers, walls) would
  // otherwise leak light. Closed ones, and ones open only underneath when
  // lit from above, cast with their faces towards the light alone, the rest
  // lying behind them: the shadow's few tiles are rasterised on one thread,
  // triangle by triangle, while the view waits.
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // Mirrors the GL state set just above, so cullFor can skip calls that change nothing. Toggling
  // GL_CULL_FACE elsewhere in this pass would put the two out of step.
  bool culling = false;
  auto cullFor = [&culling](bool cull) {
    if (cull == culling) return;
    culling = cull;
    if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
  };
  // A hole underneath faces away from a light from above, however the mesh is placed.
  auto seesNoHole = [&](const Mat4& model) {
    // Directions of faces transform by the inverse transpose, and mat3 drops the translation. With
    // the default light, travelling down at y of about -0.80, an upright mesh gives a dot of about
    // 0.80 and may be culled. Turned upside down it gives -0.80, so its hole faces the light and
    // both faces are drawn.
    const Vec3 down = glm::transpose(glm::inverse(glm::mat3(model))) * Vec3(0.0f, -1.0f, 0.0f);
    return glm::dot(down, frame_.light.direction) > 0.0f;
  };
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steeply slanted faces, so lit
  // surfaces don't shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);

  const Frustum lightFrustum = Frustum::FromViewProjection(shadowMap_->LightViewProjection());
  depthShader_.Use();
  Shader::Set(depthU_.lightViewProj, shadowMap_->LightViewProjection());
  for (const Item& it : items_) {
    if (!it.material.castShadow || Translucent(it.material)) continue;
    // Tested against the light's frustum, not the camera's, since something out of view can still
    // throw a shadow into it. These skips are not added to stats_.culled.
    if (!lightFrustum.SphereVisible(it.center, it.radius)) continue;
    Shader::Set(depthU_.model, it.model);
    const Closure closure = it.mesh->GetClosure();
    cullFor(closure == Closure::Closed || (closure == Closure::OpenBelow && seesNoHole(it.model)));
    glBindVertexArray(it.mesh->Vao());
    // The last argument is an offset in bytes: a range starting at index 300 begins at byte 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(it.range.first * sizeof(std::uint32_t)));
    ++stats_.shadowDrawCalls;
  }
  depthInstancedShader_.Use();
  Shader::Set(depthInstU_.lightViewProj, shadowMap_->LightViewProjection());
  for (InstanceBatch* b : batches_)
    if (b->material.castShadow) {
      // A batch holds many placements, so the OpenBelow test, which needs one model matrix, is not
      // made and such meshes cast with both faces.
      cullFor(b->Mesh()->GetClosure() == Closure::Closed);
      b->DrawVisible(lightFrustum, stats_.shadowDrawCalls);
    }
  glDisable(GL_CULL_FACE);
  // Left on, the offset would also shift the depths of the filled triangles in the view.
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowMap_->EndPass();
}

void Renderer::OpaquePass() {
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
  glViewport(0, 0, frame_.width, frame_.height);
  glClearColor(frame_.clearColor.x, frame_.clearColor.y, frame_.clearColor.z, frame_.clearColor.w);
  // glClear obeys the depth mask, so writing must be on before the clear or the old depths would
  // survive it.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Builders wind front faces clockwise as seen in our left-handed view.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
  glActiveTexture(GL_TEXTURE0);

  // Receivers first with the shadow lookup, then the rest with the program
  // that has none: the software rasteriser pays for the lookup on every
  // fragment, whatever receiveShadow's factor says. Within each, near to far
  // and the ground last, so hidden pixels fail the depth test before they
  // are shaded (every fragment is shaded at full price, multisampled four
  // times over).
  translucentCount_ = 0;
  // The key is computed once per item so the sort need not repeat it. Squared distance orders the
  // same as distance and saves the root.
  for (Item& it : items_) {
    const Vec3 d = it.center - cameraPos_;
    it.depthKey = glm::dot(d, d);
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.depthKey < b.depthKey; });
  // With shadows off Receives is false for every material, so the first round draws nothing and
  // the second draws the whole opaque scene.
  for (int pass = 0; pass < 2; ++pass) {
    const bool receivers = pass == 0;
    const MeshProgram& single = receivers ? Program(false) : MeshVariant(0, false);
    DrawOpaqueItems(single, receivers, false);
    const MeshProgram& instanced = receivers ? Program(true) : MeshVariant(0, true);
    bool programSet = false;
    for (InstanceBatch* b : batches_) {
      if (Receives(b->material) != receivers) continue;
      // Set at the first matching batch, so a round without any spares the uniform calls. It can't
      // be done earlier, since DrawOpaqueItems may have bound the single-mesh program.
      if (!programSet) {
        SetFrameUniforms(instanced);
        programSet = true;
      }
      SetMaterial(instanced.u, b->material);
      const std::size_t drawn = b->DrawVisible(frustum_, stats_.drawCalls);
      stats_.instances += static_cast<int>(drawn);
      stats_.culled += static_cast<int>(b->Count() - drawn);
      // Three indices make a triangle: a 36-index mesh drawn 50 times adds 12 * 50 = 600.
      stats_.triangles += static_cast<std::int64_t>(b->Mesh()->IndexCount() / 3) * static_cast<std::int64_t>(drawn);
    }
    DrawOpaqueItems(single, receivers, true);
  }
}

// OpaquePass calls this with all four combinations of `receivers` and `backdrop`, so each item
// passes the first test exactly once and is never counted twice as culled or translucent.
void Renderer::DrawOpaqueItems(const MeshProgram& program, bool receivers, bool backdrop) {
  bool programSet = false;
  for (const Item& it : items_) {
    if (it.backdrop != backdrop || Receives(it.material) != receivers) continue;
    if (!frustum_.SphereVisible(it.center, it.radius)) {
      ++stats_.culled;
      continue;
    }
    // Counted only after the visibility test, so translucent items that are all out of view leave
    // the count at zero and TranslucentPass returns at once.
    if (Translucent(it.material)) {
      ++translucentCount_;  // drawn after the sky
      continue;
    }
    if (!programSet) {
      SetFrameUniforms(program);
      programSet = true;
    }
    DrawItem(program, it);
  }
}

bool Renderer::Receives(const Material& m) const { return frame_.shadow.enabled && m.receiveShadow; }

// Expects SetFrameUniforms to have run for this program, with the program still bound.
void Renderer::DrawItem(const MeshProgram& program, const Item& it) {
  SetMaterial(program.u, it.material);
  Shader::Set(program.u.model, it.model);
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. A
  // model flattened to zero along an axis has no inverse.
  Shader::Set(program.u.normalMatrix, glm::transpose(glm::inverse(glm::mat3(it.model))));
  glBindVertexArray(it.mesh->Vao());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.range.count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(it.range.first * sizeof(std::uint32_t)));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<std::int64_t>(it.range.count / 3);
}

void Renderer::TranslucentPass() {
  if (translucentCount_ == 0) return;
  // Move the translucent items to the back (in place, no allocation) and
  // draw them far to near without writing depth.
  const Vec3 cam = cameraPos_;
  // The partition may scramble the near-to-far order of the opaque items, which no longer matters
  // as they are already drawn.
  auto far = std::partition(items_.begin(), items_.end(), [](const Item& it) { return !Translucent(it.material); });
  std::sort(far, items_.end(), [&](const Item& a, const Item& b) {
    return glm::dot(a.center - cam, a.center - cam) > glm::dot(b.center - cam, b.center - cam);
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Surfaces behind opaque ones are still hidden by the depth test, but translucent ones don't
  // block each other. The winding and culled face are those OpaquePass set.
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses a factor of ONE so coverage builds up in the target: 0.25 drawn over 0.5 gives 0.25
  // + 0.5 * 0.75 = 0.625.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One program serves all translucent items, receiving or not. SetMaterial passes a receiveShadow
  // factor of 0 for those that don't.
  const MeshProgram& single = Program(false);
  SetFrameUniforms(single);
  for (auto it = far; it != items_.end(); ++it)
    if (frustum_.SphereVisible(it->center, it->radius)) DrawItem(single, *it);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::SkyPass() {
  if (!frame_.sky.enabled) return;
  const Mat4 inverseViewProj = glm::inverse(viewProj_);
  // Below the horizon the gradient is the horizon colour; where the frame
  // was cleared to just that, only the sky above the horizon is drawn.
  Vec2 corners[5] = {{-1.0f, -1.0f}, {3.0f, -1.0f}, {-1.0f, 3.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
  // The corners reach out to 3 so that the long edge, x + y = 2, just touches the screen corner
  // (1, 1) and a single triangle covers everything.
  int count = 3;  // one triangle over the whole screen
  // SkyRegion replaces the corners and returns how many to draw, for which the array has five
  // places. The shortcut needs an exact match of all four colour components, alpha 1 included.
  if (frame_.clearColor == Color(frame_.fog.color, 1.0f)) count = SkyRegion(inverseViewProj, cameraPos_, corners);
  if (count == 0) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // the polygon sits exactly on the cleared far depth
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  UseSkyShader();
  Shader::Set(skyInverseViewProj_, inverseViewProj);
  Shader::Set(skyCameraPos_, cameraPos_);
  Shader::Set(skyHorizon_, frame_.fog.color);
  Shader::Set(skyZenith_, frame_.sky.zenith);
  // All five corners are uploaded, and `count` limits how many the fan reads. A fan of five makes
  // three triangles.
  glUniform2fv(skyCorners_, 5, &corners[0].x);
  glBindVertexArray(particleVao_);  // any vertex array will do: the corners come from gl_VertexID
  glDrawArrays(GL_TRIANGLE_FAN, 0, count);
  ++stats_.drawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void Renderer::ParticlePass() {
  if (particles_.empty()) return;
  // Far to near so overlapping puffs blend the right way round.
  const Vec3 cam = cameraPos_;
  // Sorted by centre, in place, before the upload, because instances are drawn in buffer order.
  std::sort(particles_.begin(), particles_.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
    const Vec3 da = Vec3(a.posSize) - cam, db = Vec3(b.posSize) - cam;
    return glm::dot(da, da) > glm::dot(db, db);
  });
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  if (particles_.size() > particleCapacity_) {
    // At least doubles, so a slowly growing count doesn't reallocate every frame: from 0, 100
    // particles give room for 100, and 101 then give room for 200.
    particleCapacity_ = std::max(particles_.size(), particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleInstance)), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleInstance)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)), particles_.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // The depth function is still GL_LESS here: OpaquePass sets it and SkyPass restores it after its
  // own change.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Flat particles can be seen from either side, so neither face may be culled.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  UseParticleShader();
  const Mat4& v = frame_.view;
  Shader::Set(partViewProj_, viewProj_);
  // glm indexes by column first, so this reads the first row of the view's rotation, which is the
  // camera's right axis in world space. The next line takes the second row for up.
  Shader::Set(partRight_, Vec3(v[0][0], v[1][0], v[2][0]));
  Shader::Set(partUp_, Vec3(v[0][1], v[1][1], v[2][1]));
  Shader::Set(partCameraPos_, cameraPos_);
  Shader::Set(partFogColor_, frame_.fog.color);
  Shader::Set(partFogDensity_, frame_.fog.density);
  Shader::Set(partFogStart_, frame_.fog.start);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
  ++stats_.drawCalls;
  stats_.particles = static_cast<int>(particles_.size());
  glDepthMask(GL_TRUE);
}

void Renderer::EndFrame() {
  if (!inFrame_) throw std::logic_error("Renderer::EndFrame called without BeginFrame");
  // Cleared before the passes run, so if one throws, say while a shader is compiled at first use,
  // the next BeginFrame is still accepted.
  inFrame_ = false;
  // Brings the chunk spheres up to date before DrawVisible culls with them, in the shadow pass as
  // well as the opaque one.
  for (InstanceBatch* b : batches_) b->Sync();
  if (frame_.shadow.enabled) ShadowPass();
  OpaquePass();
  // The sky has to come before the translucent items and particles: they write no depth, so a sky
  // drawn later would paint over them.
  SkyPass();
  TranslucentPass();
  ParticlePass();
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void Renderer::SetShadowMapSize(int size) {
  // The old map is destroyed before the new one is made, so references from Shadows() end here.
  // The new map is not fitted to the light until the next BeginFrame, so call this between frames.
  if (size != shadowMap_->Size()) shadowMap_.emplace(size);
}

}  // namespace eng
