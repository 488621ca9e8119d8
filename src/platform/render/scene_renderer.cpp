#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/camera.h"
#include "platform/fx/animator.h"
#include "platform/fx/particle_list.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/banded_mesh.h"
#include "platform/render/frustum.h"
#include "platform/render/gizmo_painter.h"
#include "platform/render/gizmos.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/instanced.h"
#include "platform/render/atmosphere.h"
#include "platform/render/mesh_filter_drawer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/parts_model_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain_mesh.h"
#include "platform/render/terrain_renderer.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_system.h"

namespace eng {
namespace {

// What a terrain mesh was built from: a change in any of these rebuilds it.
struct TerrainSource {
  ShapeKey key{};
  const void* heights = nullptr;
  std::size_t samples = 0;
  std::size_t meshVertices = 0;
  std::size_t meshIndices = 0;
  TerrainStyle style;

  bool operator==(const TerrainSource& o) const {
    return key == o.key && heights == o.heights && samples == o.samples && meshVertices == o.meshVertices &&
           meshIndices == o.meshIndices && style == o.style;
  }
};

TerrainSource SourceOf(const TerrainCollider& c, const TerrainRenderer& r) {
  return TerrainSource{c.Key(), c.Grid().heights.data(), c.Grid().heights.size(), c.Mesh().vertices.size(),
                       c.Mesh().indices.size(), r.Style()};
}

}  // namespace

struct SceneRenderer::Impl {
  // Terrain is drawn in square tiles: under a follow camera half a level's
  // triangles or more drop out, and the tiles no caster can darken go
  // without the shadow lookup.
  static constexpr float kTerrainTile = 2.0f;
  struct TerrainEntry {
    Ref<TerrainRenderer> owner;
    TerrainSource source;
    BandedMesh mesh;
    std::uint64_t lastFrame = 0;
  };
  struct BatchEntry {
    std::unique_ptr<InstanceBatch> batch;  // null until the group first has members
    std::uint64_t seen = 0;                // the group's change log read up to here
  };
  // A parts model is posed on the CPU into one mesh: one draw call instead of
  // one per part (each costs the software rasteriser more than its triangles).
  struct PartsEntry {
    Ref<PartsModelRenderer> owner;
    GpuMesh mesh;
    const PartsModel* model = nullptr;
    float phase = -1.0f, amount = -1.0f;  // the pose the mesh holds
    Closure closure = Closure::Open;      // Closed when every part is
    std::uint64_t lastFrame = 0;
  };
  struct ScatterEntry {
    Ref<MeshScatter> owner;
    std::uint64_t revision = 0;
    Mat4 world{1.0f};
    std::unique_ptr<InstanceBatch> batch;
    std::uint64_t lastFrame = 0;
  };

  Impl(Scene& s, const SceneRendererOptions& o) : scene(s), options(o), renderer(o.shadowMapSize) {
    meshes.resize(static_cast<size_t>(MeshLibrary::Count()));
    environment.shadow.enabled = o.shadows;
    environment.shadow.filter = o.softShadows ? ShadowFilter::Pcf3x3 : ShadowFilter::Pcf2x2;
    uiItems.reserve(128);
  }

  const GpuMesh* LibraryMesh(int id) {
    if (id < 0 || id >= MeshLibrary::Count()) return nullptr;
    // Model files join the library as scenes name them, after this renderer was made.
    if (id >= static_cast<int>(meshes.size())) meshes.resize(static_cast<size_t>(MeshLibrary::Count()));
    std::unique_ptr<GpuMesh>& m = meshes[static_cast<size_t>(id)];
    if (!m) m = std::make_unique<GpuMesh>(MeshLibrary::Build(id));
    return m.get();
  }

  void Render(int width, int height, GLuint framebuffer);
  void RenderView(int width, int height, GLuint framebuffer);
  void RenderUi(int width, int height, GLuint framebuffer);
  bool SetUpCamera(FrameSettings& fs, int width, int height);
  void DrawTerrains();

  void DrawMeshes();
  void DrawBatches();
  void DrawScatters();
  void DrawPartsModels();
  void AddParticles();
  void DrawUi(int width, int height, GLuint framebuffer, const Mat4* worldToScreen);

  Scene& scene;
  SceneRendererOptions options;
  Renderer renderer;
  std::unique_ptr<UiPainter> ui;  // made on first use: fonts are only needed with a UI
  MeshFilterDrawer filterDrawer;   // meshes built at run time
  std::unique_ptr<GizmoPainter> gizmoPainter;  // made the first time gizmos are on
  FrameSettings environment;
  SceneRenderStats stats;
  std::vector<std::unique_ptr<GpuMesh>> meshes;  // by MeshLibrary index, uploaded on first use
  MeshData posed;                  // scratch for posing parts models, reused
  std::vector<Mat4> partMatrices;  // the same
  std::vector<PartsEntry> partsModels;
  std::vector<BatchEntry> batches;                // by RenderWorld group index
  std::vector<TerrainEntry> terrains;
  std::vector<ScatterEntry> scatters;
  std::vector<UiDrawItem> uiItems;
  Frustum frustum;  // this frame's view
  ShadowZone shadowZone;  // where this frame's shadows fall
  Vec3 runnerFocus{0.0f};
  bool haveRunner = false;
  bool haveCamera = false;      // the last world pass had a camera
  Mat4 viewProjection{1.0f};    // ... and this view
  std::uint64_t frame = 0;
};

bool SceneRenderer::Impl::SetUpCamera(FrameSettings& fs, int width, int height) {
  const Camera* camera = Camera::Main(scene);
  if (!camera) return false;
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  fs.view = camera->ViewMatrix();
  fs.projection = glm::perspectiveLH_NO(camera->fieldOfView * kDeg2Rad, aspect, camera->nearClip, camera->farClip);
  // Shadows where the eye is: around the runner, else where the view meets the ground.
  const Transform& t = camera->GetTransform();
  Vec3 focus = t.Position() + t.Forward() * 12.0f;
  const Vec3 forward = t.Forward();
  if (forward.y < -0.05f) focus = t.Position() + forward * (-t.Position().y / forward.y);
  if (haveRunner) {
    Vec3 ahead(forward.x, 0.0f, forward.z);
    if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
    focus = runnerFocus + ahead * 3.0f;
  }
  fs.shadow.focus = focus;
  return true;
}

void SceneRenderer::Impl::DrawTerrains() {
  if (const RenderWorld* world = scene.FindSystem<RenderWorld>()) {
    // Submitted after everything else, so the casters are all known. A
    // terrain that casts is not among them: then every tile looks up (with
    // tiles this small a guess by distance would cut off long shadows).
    ShadowZone zone = shadowZone;
    zone.casters = renderer.CasterReach();
    for (const TerrainRenderer* r : world->Terrains())
      if (r->castShadow) {
        zone.casters = nullptr;
        zone.reach = 1e30f;
      }
    for (TerrainRenderer* r : world->Terrains()) {
      const TerrainCollider* collider = r->Collider();
      if (!collider) continue;
      TerrainEntry* entry = nullptr;
      for (TerrainEntry& e : terrains)
        if (e.owner.Get() == r) entry = &e;
      const TerrainSource source = SourceOf(*collider, *r);
      if (!entry) {
        terrains.push_back(TerrainEntry{Ref<TerrainRenderer>(r), {}, BandedMesh(), 0});
        entry = &terrains.back();
        entry->source.samples = static_cast<std::size_t>(-1);  // forces the first build
      }
      if (!(entry->source == source)) {
        entry->source = source;
        const MeshData data = !collider->Grid().Empty() ? BuildTerrain(collider->Grid(), r->Style())
                                                        : BuildTerrain(collider->Mesh(), r->Style());
        entry->mesh.BuildTiles(data, kTerrainTile);
      }
      entry->lastFrame = frame;
      Material m;
      m.castShadow = r->castShadow;
      m.receiveShadow = r->receiveShadow;
      stats.meshes += entry->mesh.Draw(renderer, frustum, m, r->GetTransform().LocalToWorldMatrix(), zone, true);
    }
  }
  // A terrain no longer drawn (its level put away) gives its mesh back.
  std::erase_if(terrains, [&](const TerrainEntry& e) { return e.lastFrame != frame; });
}

void SceneRenderer::Impl::DrawMeshes() {
  const RenderWorld* world = scene.FindSystem<RenderWorld>();
  if (!world) return;
  for (const MeshRenderer* r : world->Singles()) {
    const GpuMesh* mesh = LibraryMesh(r->mesh.id);
    if (!mesh) continue;
    renderer.Draw(*mesh, r->GetMaterial(), r->GetTransform().LocalToWorldMatrix());
    ++stats.meshes;
  }
}

void SceneRenderer::Impl::DrawBatches() {
  const RenderWorld* world = scene.FindSystem<RenderWorld>();
  if (!world) return;
  const auto& groups = world->Groups();
  if (batches.size() < groups.size()) batches.resize(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    const InstanceGroup& group = *groups[g];
    BatchEntry& entry = batches[g];
    if (!entry.batch) {
      if (group.members.empty()) continue;
      const GpuMesh* mesh = LibraryMesh(group.mesh);
      if (!mesh) continue;
      entry.batch = std::make_unique<InstanceBatch>(*mesh, group.material);
      entry.batch->cullEachCopy = options.cullEachCopy;
    }
    // The batch mirrors the member list index for index. New members are
    // added; of the rest only the slots the group logged as changed are
    // looked at, so rails that lie still cost nothing.
    InstanceBatch& batch = *entry.batch;
    const std::size_t n = group.members.size();
    while (batch.Count() > n) batch.RemoveSwap(batch.Count() - 1);
    while (batch.Count() < n) batch.Add(group.members[batch.Count()]->GetTransform().LocalToWorldMatrix());
    auto refresh = [&](std::size_t i) {
      const Mat4& m = group.members[i]->GetTransform().LocalToWorldMatrix();
      if (batch.Matrices()[i] != m) batch.Set(i, m);
    };
    if (entry.seen < group.changedStart) {
      for (std::size_t i = 0; i < n; ++i) refresh(i);
    } else {
      for (std::size_t k = entry.seen - group.changedStart; k < group.changed.size(); ++k)
        if (const auto slot = static_cast<std::size_t>(group.changed[k]); slot < n) refresh(slot);
    }
    entry.seen = group.ChangedEnd();
    if (n == 0) continue;
    renderer.Draw(batch);
    ++stats.instanceBatches;
  }
}

void SceneRenderer::Impl::DrawScatters() {
  if (const RenderWorld* world = scene.FindSystem<RenderWorld>()) {
    for (MeshScatter* sc : world->Scatters()) {
      const GpuMesh* mesh = LibraryMesh(sc->mesh.id);
      if (!mesh || sc->items.empty()) continue;
      ScatterEntry* entry = nullptr;
      for (ScatterEntry& e : scatters)
        if (e.owner.Get() == sc) entry = &e;
      if (!entry) {
        scatters.push_back(ScatterEntry{Ref<MeshScatter>(sc), 0, Mat4(1.0f), nullptr, 0});
        entry = &scatters.back();
      }
      const Mat4& placed = sc->GetTransform().LocalToWorldMatrix();
      const Material material = sc->GetMaterial();
      // Built once; again only when the list, the material or the placement changed.
      if (!entry->batch || entry->batch->Mesh() != mesh || entry->revision != sc->Revision() || entry->world != placed ||
          !SameMaterial(entry->batch->material, material)) {
        if (!entry->batch) {
          entry->batch = std::make_unique<InstanceBatch>(*mesh, material);
          entry->batch->cullEachCopy = options.cullEachCopy;
        }
        InstanceBatch& b = *entry->batch;
        if (b.Mesh() != mesh) b.SetMesh(*mesh);
        b.material = material;
        b.Clear();
        b.Reserve(sc->items.size());
        for (std::size_t i = 0; i < sc->items.size(); ++i) b.Add(placed * sc->ItemMatrix(i));
        entry->revision = sc->Revision();
        entry->world = placed;
      }
      entry->lastFrame = frame;
      renderer.Draw(*entry->batch);
      ++stats.instanceBatches;
    }
  }
  std::erase_if(scatters, [&](const ScatterEntry& e) { return e.lastFrame != frame; });
}

void SceneRenderer::Impl::DrawPartsModels() {
  if (const RenderWorld* world = scene.FindSystem<RenderWorld>()) {
    for (PartsModelRenderer* r : world->PartsModels()) {
      const PartsModel* model = r->model.model;
      if (!model) continue;
      PartsEntry* entry = nullptr;
      for (PartsEntry& e : partsModels)
        if (e.owner.Get() == r) entry = &e;
      if (!entry) {
        partsModels.push_back(PartsEntry{Ref<PartsModelRenderer>(r), GpuMesh(), nullptr, -1.0f, -1.0f, Closure::Open, 0});
        entry = &partsModels.back();
      }
      const float phase = r->Phase(), amount = r->Amount();
      if (model != entry->model || phase != entry->phase || amount != entry->amount) {
        partMatrices.clear();
        model->pose(phase, amount, partMatrices);
        posed.Clear();
        for (std::size_t i = 0; i < model->parts.size() && i < partMatrices.size(); ++i)
          posed.Append(model->parts[i], partMatrices[i]);
        entry->mesh.Upload(posed, false);
        // Open parts turn with the pose, so their holes may face the light.
        if (model != entry->model)
          entry->closure = std::all_of(model->parts.begin(), model->parts.end(),
                                       [](const MeshData& p) { return ClosureOf(p) == Closure::Closed; })
                               ? Closure::Closed
                               : Closure::Open;
        entry->mesh.SetClosure(entry->closure);
        entry->model = model;
        entry->phase = phase;
        entry->amount = amount;
      }
      entry->lastFrame = frame;
      Material m;
      m.color = r->color;
      m.castShadow = r->castShadow;
      renderer.Draw(entry->mesh, m, r->GetTransform().LocalToWorldMatrix());
      ++stats.meshes;
    }
  }
  std::erase_if(partsModels, [&](const PartsEntry& e) { return e.lastFrame != frame; });
}

void SceneRenderer::Impl::AddParticles() {
  const ParticleSystemList* list = scene.FindSystem<ParticleSystemList>();
  if (!list) return;
  for (const ParticleSystem* ps : list->Systems()) {
    if (ps->look == ParticleLook::kPaper) {
      Vec3 across, along;
      for (const Particle& p : ps->Particles()) {
        ps->PaperEdges(p, across, along);
        renderer.AddFlatParticle(p.position, across, along, p.color);
      }
      continue;
    }
    for (const Particle& p : ps->Particles()) renderer.AddParticle(p.position, p.size, p.color);
  }
}

void SceneRenderer::Impl::DrawUi(int width, int height, GLuint framebuffer, const Mat4* worldToScreen) {
  const CanvasSystem* canvases = scene.FindSystem<CanvasSystem>();
  if (!canvases) return;
  canvases->DrawList(uiItems);
  if (uiItems.empty()) return;
  if (!ui) ui = std::make_unique<UiPainter>();
  ui->Begin(width, height, framebuffer);
  // World-space canvases belong to the 3D view, so they go under every screen canvas.
  if (worldToScreen)
    for (const UiDrawItem& item : uiItems)
      if (!item.canvas->IsScreenSpace()) ui->Draw(item, worldToScreen);
  for (const UiDrawItem& item : uiItems)
    if (item.canvas->IsScreenSpace()) ui->Draw(item);
  ui->End();
  stats.uiDrawCalls = ui->DrawCalls();
  stats.uiElements = ui->Elements();
}

void SceneRenderer::Impl::Render(int width, int height, GLuint framebuffer) {
  RenderView(width, height, framebuffer);
  RenderUi(width, height, framebuffer);
}

void SceneRenderer::Impl::RenderView(int width, int height, GLuint framebuffer) {
  ++frame;
  stats = {};
  width = std::max(width, 1);
  height = std::max(height, 1);
  FrameSettings fs = environment;
  if (const RenderWorld* world = scene.FindSystem<RenderWorld>())
    if (const Atmosphere* look = world->CurrentAtmosphere()) look->ApplyTo(fs);
  fs.width = width;
  fs.height = height;
  fs.framebuffer = framebuffer;

  // The (first) parts model is where the eye is drawn, the game's runner:
  // note it before placing the shadow box.
  if (const RenderWorld* world = scene.FindSystem<RenderWorld>(); world && !world->PartsModels().empty()) {
    runnerFocus = world->PartsModels().front()->GetTransform().Position();
    haveRunner = true;
  } else {
    haveRunner = false;
  }

  haveCamera = SetUpCamera(fs, width, height);
  if (haveCamera) {
    frustum = Frustum::FromViewProjection(fs.projection * fs.view);
    // With a margin for long shadows cast from the edge of the shadow box.
    shadowZone = ShadowZone{fs.shadow.focus, fs.shadow.enabled ? fs.shadow.radius * 1.5f : 0.0f};
    renderer.BeginFrame(fs);
    DrawMeshes();
    DrawBatches();
    DrawScatters();
    DrawPartsModels();
    stats.meshes += filterDrawer.Draw(scene, renderer);
    DrawTerrains();
    AddParticles();
    renderer.EndFrame();
    stats.world = renderer.Stats();
    viewProjection = fs.projection * fs.view;
    if (Gizmos* gizmos = scene.FindSystem<Gizmos>(); gizmos && gizmos->Enabled()) {
      gizmos->Collect();
      if (!gizmoPainter) gizmoPainter = std::make_unique<GizmoPainter>();
      stats.world.drawCalls += gizmoPainter->Draw(*gizmos, viewProjection, width, height, framebuffer);
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(fs.clearColor.x, fs.clearColor.y, fs.clearColor.z, fs.clearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void SceneRenderer::Impl::RenderUi(int width, int height, GLuint framebuffer) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Clip space to pixels from the bottom-left, for world-space canvases:
  // the UI's own size, whatever size the 3D view was drawn at.
  const Mat4 viewport = glm::translate(Mat4(1.0f), Vec3(width * 0.5f, height * 0.5f, 0.0f)) *
                        glm::scale(Mat4(1.0f), Vec3(width * 0.5f, height * 0.5f, 1.0f));
  const Mat4 worldToScreen = viewport * viewProjection;
  DrawUi(width, height, framebuffer, haveCamera ? &worldToScreen : nullptr);
}

SceneRenderer::SceneRenderer(Scene& scene, const SceneRendererOptions& options)
    : impl_(std::make_unique<Impl>(scene, options)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(int width, int height) {
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  impl_->Render(width, height, static_cast<GLuint>(bound));
}

void SceneRenderer::Render(int width, int height, GLuint framebuffer) { impl_->Render(width, height, framebuffer); }

FrameSettings& SceneRenderer::Environment() { return impl_->environment; }

const SceneRenderStats& SceneRenderer::Stats() const { return impl_->stats; }

void SceneRenderer::RenderView(int width, int height, GLuint framebuffer) {
  impl_->RenderView(width, height, framebuffer);
}

void SceneRenderer::RenderUi(int width, int height, GLuint framebuffer) { impl_->RenderUi(width, height, framebuffer); }

void SceneRenderer::SetShadowMapSize(int size) { impl_->renderer.SetShadowMapSize(size); }

}  // namespace eng
