/*
 * Keeps one GPU mesh per filter, keyed by address, and submits it with the material of the
 * renderer on the same object. Each call stamps the entries it visits with a new frame number,
 * then drops those left unstamped.
 */
#include "platform/render/mesh_filter_drawer.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace eng {

int MeshFilterDrawer::Draw(Scene& scene, Renderer& renderer) {
  ++frame_;
  int drawn = 0;
  if (const MeshFilterList* list = scene.FindSystem<MeshFilterList>()) {
    for (MeshFilter* filter : list->Filters()) {
      const MeshRenderer* r = filter->GetGameObject().GetComponent<MeshRenderer>();
      if (!r || !r->IsActiveAndEnabled() || r->mesh.Valid()) continue;
      Entry& e = entries_[filter];
      // Filter revisions start at 1, so 0 forces the upload below.
      if (e.owner.Get() != filter) e = Entry{Ref<MeshFilter>(filter), 0, GpuMesh(), 0};
      if (e.revision != filter->Revision()) {
        const MeshData data = filter->ToMeshData();
        e.mesh.Upload(data, false);
        e.mesh.SetClosure(ClosureOf(data));  // once a revision, not a frame
        e.revision = filter->Revision();
      }
      // Stamped before the empty test, so an empty filter keeps its entry and is not rebuilt every
      // frame.
      e.lastFrame = frame_;
      if (e.mesh.Empty()) continue;
      renderer.Draw(e.mesh, r->GetMaterial(), filter->GetTransform().LocalToWorldMatrix());
      ++drawn;
    }
  }
  std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastFrame != frame_; });
  return drawn;
}

}  // namespace eng
