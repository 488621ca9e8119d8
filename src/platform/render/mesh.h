#pragma once
// CPU-side mesh data: an indexed triangle list with position, normal and
// colour per vertex. Builders fill it; GpuMesh uploads it.
//
// Winding: seen from outside, a front face's corners a, b, c satisfy
// cross(b - a, c - a) pointing outward. In our left-handed world that shows
// as clockwise on screen, so the renderer culls with glFrontFace(GL_CW).
//
// Flat shading means every triangle owns its three vertices and all three
// carry the face normal; smooth shading shares vertices and averages normals.
//
// Drawing: the renderer takes each triangle's normal and colour from its
// last vertex (flat interpolation), so every mesh is drawn faceted, and
// WeldForFlatDrawing may share the other two corners between triangles:
// the software rasteriser shades a shared vertex once.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Color color{1.0f};
};

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 Size() const { return max - min; }
  Vec3 Center() const { return (min + max) * 0.5f; }
};

class MeshData {
public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  bool Empty() const { return indices.empty(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  void Clear();

  // One flat triangle: three new vertices carrying the face normal.
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  // Flat quad a-b-c-d (in order around the face), split along a-c.
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
  // Shared-vertex building for smooth meshes: returns the new vertex index.
  std::uint32_t AddVertex(const Vertex& v);
  void AddIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // Appends another mesh placed by `transform` (normals follow the inverse transpose).
  void Append(const MeshData& other, const Mat4& transform = Mat4(1.0f));
  void Transform(const Mat4& transform);
  void SetColor(const Color& color);

  // Unshares every vertex and gives each triangle its face normal.
  void MakeFlat();
  // Averages the face normals of triangles that share a vertex (by index).
  void RecomputeSmoothNormals();

  // Axis-aligned box around every vertex; zero box for an empty mesh.
  Bounds ComputeBounds() const;
};

// The same triangles, in the same order and winding, with vertices shared
// wherever that keeps every triangle's last vertex carrying its own normal
// and colour (taken from its original last vertex). Typically a third of
// the vertices of a faceted mesh.
MeshData WeldForFlatDrawing(const MeshData& mesh);

// How far the triangles close a surface, wound outward all round: Closed
// when every edge (corners matched by position) is met as often the other
// way by its neighbours; OpenBelow when the only edges left unmet are level
// rims of holes in its underside (the surface rising from them), as a box
// without its bottom. A light can reach no more than such a mesh's faces
// towards it (from above, for OpenBelow), so its back faces can be left out
// of a shadow map.
enum class Closure { Open, Closed, OpenBelow };
Closure ClosureOf(const MeshData& mesh);

// cross(b - a, c - a), normalised; zero for a degenerate triangle.
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace eng
