/*
 * Keeps the lists of what to draw, filled by Add and emptied by Remove. An instanced mesh renderer
 * joins a group and is watched for movement; the others go into the singles list. A mesh renderer
 * stores its own slot and group, which makes its removal constant time, while the other kinds are
 * searched for. The lists hold plain pointers, so whatever was added must be removed before it is
 * destroyed.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"

namespace eng {

// A field added to Material must be compared here too, or renderers differing in it would share
// one group and its single material.
bool SameMaterial(const Material& a, const Material& b) {
  return a.color == b.color && a.emissive == b.emissive && a.flat == b.flat && a.castShadow == b.castShadow &&
         a.receiveShadow == b.receiveShadow && a.unlit == b.unlit;
}

void InstanceGroup::Changed(int slot) {
  // In a small group, the change after 1024 logged ones moves changedStart on by 1024 and starts
  // the log afresh. ChangedEnd thus never goes back, and a reader's number stays comparable.
  if (changed.size() >= std::max<std::size_t>(1024, members.size())) {
    changedStart += changed.size();
    changed.clear();
  }
  changed.push_back(slot);
}

InstanceGroup& RenderWorld::GroupFor(int mesh, const Material& material) {
  for (const auto& g : groups_)
    if (g->mesh == mesh && SameMaterial(g->material, material)) return *g;
  auto g = std::make_unique<InstanceGroup>();
  g->mesh = mesh;
  g->material = material;
  groups_.push_back(std::move(g));
  return *groups_.back();
}

void RenderWorld::Add(MeshRenderer& r) {
  if (r.slot_ >= 0) return;
  if (r.instanced) {
    InstanceGroup& g = GroupFor(r.mesh.id, r.GetMaterial());
    r.group_ = &g;
    r.slot_ = static_cast<int>(g.members.size());
    g.members.push_back(&r);
    ++g.revision;
    g.Changed(r.slot_);
    // Read once, so that its next move is reported (see TransformWatcher).
    r.GetTransform().LocalToWorldMatrix();
    r.GetTransform().AddWatcher(r);
  } else {
    r.slot_ = static_cast<int>(singles_.size());
    singles_.push_back(&r);
  }
}

void RenderWorld::Remove(MeshRenderer& r) {
  if (r.slot_ < 0) return;
  std::vector<MeshRenderer*>& list = r.group_ ? r.group_->members : singles_;
  const auto slot = static_cast<size_t>(r.slot_);
  // Swap with the last: constant time, and the list stays dense.
  list[slot] = list.back();
  list[slot]->slot_ = r.slot_;
  list.pop_back();
  if (r.group_) {
    ++r.group_->revision;
    // Removing A from [A, B, C] gives [C, B] and logs slot 0. Removing the last member fills no
    // slot, so the revision alone tells of it.
    if (slot < list.size()) r.group_->Changed(r.slot_);
    r.GetTransform().RemoveWatcher(r);
  }
  r.group_ = nullptr;
  r.slot_ = -1;
}

void RenderWorld::Add(TerrainRenderer& r) {
  if (std::find(terrains_.begin(), terrains_.end(), &r) == terrains_.end()) terrains_.push_back(&r);
}

void RenderWorld::Remove(TerrainRenderer& r) { std::erase(terrains_, &r); }

void RenderWorld::Add(PartsModelRenderer& r) {
  if (std::find(partsModels_.begin(), partsModels_.end(), &r) == partsModels_.end()) partsModels_.push_back(&r);
}

void RenderWorld::Remove(PartsModelRenderer& r) { std::erase(partsModels_, &r); }

void RenderWorld::Add(Atmosphere& a) {
  if (std::find(atmospheres_.begin(), atmospheres_.end(), &a) == atmospheres_.end()) atmospheres_.push_back(&a);
}

// Erasing keeps the order, so removing the latest atmosphere makes the one enabled before it
// current again.
void RenderWorld::Remove(Atmosphere& a) { std::erase(atmospheres_, &a); }

void RenderWorld::Add(MeshScatter& s) {
  if (std::find(scatters_.begin(), scatters_.end(), &s) == scatters_.end()) scatters_.push_back(&s);
}

void RenderWorld::Remove(MeshScatter& s) { std::erase(scatters_, &s); }

}  // namespace eng
