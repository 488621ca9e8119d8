#pragma once
// A mesh on the GPU: one vertex buffer (position, normal, colour
// interleaved), one index buffer and the vertex array that describes them.
//
// Attribute locations shared by every mesh shader:
//   0 position (vec3), 1 normal (vec3), 2 colour (vec4),
//   3..6 per-instance model matrix columns (set up by InstanceBatch).

#include <cstdint>

#include "platform/render/gl.h"
#include "platform/render/mesh.h"

namespace eng {

namespace attrib {
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kColor = 2;
constexpr GLuint kInstanceModel = 3;  // four consecutive locations
}  // namespace attrib

class GpuMesh {
public:
  GpuMesh() = default;
  explicit GpuMesh(const MeshData& data) { Upload(data); }
  std::size_t VertexCount() const { return vertexCount_; }
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents; buffer names stay the same, so instance batches
  // built on this mesh stay valid. Shared: the vertices are welded first
  // (WeldForFlatDrawing); meshes uploaded every frame skip that.
  void Upload(const MeshData& data, bool shared = true);

  bool Empty() const { return indexCount_ == 0; }
  GLsizei IndexCount() const { return indexCount_; }
  GLuint Vao() const { return vao_; }
  GLuint VertexBuffer() const { return vbo_; }
  GLuint IndexBuffer() const { return ibo_; }
  const Bounds& LocalBounds() const { return bounds_; }
  // Radius of the sphere around the bounds' centre, for culling.
  float BoundingRadius() const { return radius_; }
  // Whether the triangles close a surface (ClosureOf), for the shadow pass.
  // Found on shared uploads; a mesh uploaded every frame is told it.
  Closure GetClosure() const { return closure_; }
  void SetClosure(Closure closure) { closure_ = closure; }

  // Binds the mesh's vertex layout onto the currently bound vertex array.
  void BindAttributes() const;

private:
  void Release();

  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  GLsizei indexCount_ = 0;
  std::size_t vertexCount_ = 0;
  Bounds bounds_;
  float radius_ = 0.0f;
  Closure closure_ = Closure::Open;
};

}  // namespace eng
