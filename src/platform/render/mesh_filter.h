#pragma once
// A mesh that code builds at run time: vertex positions and a triangle index
// list set by a component, drawn by a MeshRenderer on the same object that
// names no library mesh. The drawer uploads it again whenever Revision()
// changed, so a component may rebuild it every frame.
//
//   { "type": "MeshFilter", "vertices": [[0,0,0],[0,1,0],[1,1,0]], "triangles": [0, 1, 2] }
//   { "type": "MeshRenderer", "color": [1, 0.5, 0, 1] }
//
// Only positions are authored: the drawer lights each triangle by its own
// face normal, and colours come from the renderer's material.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/scene_system.h"
#include "platform/render/mesh.h"

namespace eng {

class MeshFilter : public Component {
public:
  static void Reflect(TypeBuilder<MeshFilter>& t);

  // Empties the mesh.
  void Clear();
  // Throws std::invalid_argument when the triangles named a vertex that no
  // longer exists (set the triangles again, or Clear first).
  void SetVertices(std::vector<Vec3> vertices);
  // Three indices per triangle, each below the vertex count; anything else
  // throws std::invalid_argument and leaves the mesh as it was.
  void SetTriangles(std::vector<int> triangles);

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  std::size_t TriangleCount() const { return triangles_.size() / 3; }
  // Changes with every edit; a copy made by Instantiate starts at its own.
  std::uint64_t Revision() const { return revision_; }

  // Drawable form: one flat triangle per index triple, white, with its face normal.
  MeshData ToMeshData() const;

  void OnEnable() override;
  void OnDisable() override;

private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  std::uint64_t revision_ = 1;
};

// Every enabled MeshFilter of a scene, in order of enabling, so drawing
// never searches the scene. Data only: headless runs keep it too.
class MeshFilterList : public SceneSystem {
public:
  explicit MeshFilterList(Scene& /*scene*/) {}
  void Add(MeshFilter& filter);
  void Remove(MeshFilter& filter);
  const std::vector<MeshFilter*>& Filters() const { return filters_; }

private:
  std::vector<MeshFilter*> filters_;
};

}  // namespace eng
