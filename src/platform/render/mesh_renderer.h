#pragma once
// Draws a library mesh (see mesh_library.h) at its object's placement.
//
//   { "type": "MeshRenderer", "mesh": "locomotive" }
//   { "type": "MeshRenderer", "mesh": "rail", "instanced": true, "castShadow": false }
//
// The material's `color` tints the mesh's own vertex colours; `emissive` adds a glow that
// light and shadow do not touch. With `instanced` set, every enabled
// renderer of the same mesh and material is drawn in one instance batch
// (laid rails, fences, trees): use it for many copies with uniform scale.
// A renderer that is not instanced may be scaled freely (water planes).
//
// Changing the material fields or the mesh of an enabled instanced renderer
// at run time takes effect after Refresh() (or when it is next enabled).

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_library.h"

namespace eng {

struct InstanceGroup;

class MeshRenderer : public Component, private TransformWatcher {
public:
  MeshName mesh;
  // Its fields are the renderer's own in scene data ("color", "castShadow", ...).
  Material material;
  bool instanced = false;

  static void Reflect(TypeBuilder<MeshRenderer>& t);

  // Throws std::invalid_argument for a name the library does not know.
  void SetMesh(std::string_view name);
  const Material& GetMaterial() const { return material; }
  // Re-files an enabled renderer after its fields changed.
  void Refresh();

  // The batch this renderer is drawn in, if instanced and enabled.
  const InstanceGroup* Group() const { return group_; }

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class RenderWorld;
  void TransformChanged() override;  // instanced: notes its slot in the group
  InstanceGroup* group_ = nullptr;  // set while filed in an instance group
  int slot_ = -1;                   // index in the group or in the singles list
};

}  // namespace eng
