#pragma once
// What a scene has to draw: every enabled MeshRenderer, MeshScatter,
// TerrainRenderer and PartsModelRenderer, kept as they are enabled and disabled, so that drawing a
// frame never searches the scene.
//
// Instanced mesh renderers are grouped by mesh and material; each group is
// drawn as one instance batch. A group's member list is dense: a renderer
// leaving moves the last member into its slot, so the drawer can mirror the
// list index for index into its batch (see SceneRenderer). Groups are never
// removed, only emptied: their index stays valid for the life of the scene.
// Each group also logs the slots whose member moved or was replaced, so the
// drawer looks only at those, not at every rail of the track.
//
// Data only, no OpenGL: headless runs keep the lists too, for next to nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/render/material.h"

namespace eng {

class MeshRenderer;
class TerrainRenderer;
class PartsModelRenderer;
class MeshScatter;
class Atmosphere;

struct InstanceGroup {
  int mesh = -1;  // MeshLibrary index
  Material material;
  std::vector<MeshRenderer*> members;
  // Bumped whenever membership changes.
  std::uint64_t revision = 0;
  // Slots whose member moved or changed, oldest first; changedStart numbers
  // the first entry. Readers keep the number they have read up to. The log
  // is dropped once it outgrows the group: a reader left behind its start
  // compares every slot once.
  std::vector<int> changed;
  std::uint64_t changedStart = 0;
  std::uint64_t ChangedEnd() const { return changedStart + changed.size(); }
  void Changed(int slot);
};

class RenderWorld : public SceneSystem {
public:
  explicit RenderWorld(Scene& /*scene*/) {}

  // Called by the renderers as they are enabled and disabled; adding twice
  // or removing an absent renderer does nothing.
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(TerrainRenderer& renderer);
  void Remove(TerrainRenderer& renderer);
  void Add(PartsModelRenderer& renderer);
  void Remove(PartsModelRenderer& renderer);
  void Add(MeshScatter& scatter);
  void Remove(MeshScatter& scatter);
  void Add(Atmosphere& atmosphere);
  void Remove(Atmosphere& atmosphere);

  // Mesh renderers drawn one by one (not instanced).
  const std::vector<MeshRenderer*>& Singles() const { return singles_; }
  const std::vector<std::unique_ptr<InstanceGroup>>& Groups() const { return groups_; }
  const std::vector<TerrainRenderer*>& Terrains() const { return terrains_; }
  const std::vector<PartsModelRenderer*>& PartsModels() const { return partsModels_; }
  const std::vector<MeshScatter*>& Scatters() const { return scatters_; }
  // The atmosphere enabled last, or null.
  const Atmosphere* CurrentAtmosphere() const { return atmospheres_.empty() ? nullptr : atmospheres_.back(); }

private:
  InstanceGroup& GroupFor(int mesh, const Material& material);

  std::vector<MeshRenderer*> singles_;
  std::vector<std::unique_ptr<InstanceGroup>> groups_;
  std::vector<TerrainRenderer*> terrains_;
  std::vector<PartsModelRenderer*> partsModels_;
  std::vector<MeshScatter*> scatters_;
  std::vector<Atmosphere*> atmospheres_;  // in the order they were enabled
};

// Exact equality: renderers share a batch only when their materials are the same.
bool SameMaterial(const Material& a, const Material& b);

}  // namespace eng
