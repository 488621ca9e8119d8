/*
 * Copies a mesh into OpenGL buffers and records its vertex layout in a vertex array, owning all
 * three objects. Upload creates them on first use and refills them afterwards; a move hands them
 * over, and Release deletes them. Uploading, and releasing live objects, need the context current.
 */
#include "platform/render/gpu_mesh.h"

#include <cstddef>
#include <utility>

namespace eng {

GpuMesh::~GpuMesh() { Release(); }

// The source is left with zero names, so its destructor deletes nothing.
GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ibo_(std::exchange(o.ibo_, 0)),
      indexCount_(std::exchange(o.indexCount_, 0)),
      vertexCount_(std::exchange(o.vertexCount_, 0)),
      bounds_(o.bounds_),
      radius_(o.radius_),
      closure_(o.closure_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  // Without this test, self-assignment would delete the very buffers it is about to keep.
  if (this != &o) {
    Release();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    ibo_ = std::exchange(o.ibo_, 0);
    indexCount_ = std::exchange(o.indexCount_, 0);
    vertexCount_ = std::exchange(o.vertexCount_, 0);
    bounds_ = o.bounds_;
    radius_ = o.radius_;
    closure_ = o.closure_;
  }
  return *this;
}

void GpuMesh::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  // Zero names make a second Release do nothing and let a later Upload create new objects.
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

// The caller must have the target vertex array bound: it stores these settings and the index
// buffer. Each attribute also remembers the array buffer bound at that moment, so vbo_ is bound
// first.
void GpuMesh::BindAttributes() const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(attrib::kPosition);
  glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(attrib::kNormal);
  glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(attrib::kColor);
  glVertexAttribPointer(attrib::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

void GpuMesh::Upload(const MeshData& original, bool shared) {
  MeshData welded;
  if (shared) welded = WeldForFlatDrawing(original);
  const MeshData& data = shared ? welded : original;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  BindAttributes();
  // Unbound first, so later index buffer bindings cannot alter this vertex array.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  indexCount_ = static_cast<GLsizei>(data.indices.size());
  vertexCount_ = data.vertices.size();
  bounds_ = data.ComputeBounds();
  // Half the box's diagonal: a 2 x 2 x 1 box has diagonal 3 and radius 1.5.
  radius_ = glm::length(bounds_.Size()) * 0.5f;
  // Judged on the mesh as given, not the welded copy; unshared meshes count as open without a
  // test.
  closure_ = shared ? ClosureOf(original) : Closure::Open;
}

}  // namespace eng
