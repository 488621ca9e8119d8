#pragma once
// Many copies of one mesh in one draw call: a per-instance model matrix
// stream (attribute locations 3..6, divisor 1) kept in a GPU buffer next to
// its CPU copy. Only the changed range is re-sent, so laying one more rail
// costs one 64-byte upload, not the whole track.
//
// The batch owns a vertex array that combines the mesh's buffers with its
// instance buffer; the mesh must outlive the batch.
//
// Culling is by chunks of copies, then copy by copy: the software
// rasteriser shades every vertex of every copy it is given on the calling
// thread, and most copies of a chunk that touches the view lie outside it. Instance matrices are
// assumed to be rotation, translation and uniform scale (normals use the
// model matrix's upper 3x3).

#include <cstddef>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/material.h"

namespace eng {

class InstanceBatch {
public:
  InstanceBatch() = default;
  InstanceBatch(const GpuMesh& mesh, const Material& material);
  ~InstanceBatch();
  InstanceBatch(InstanceBatch&& other) noexcept;
  InstanceBatch& operator=(InstanceBatch&& other) noexcept;
  InstanceBatch(const InstanceBatch&) = delete;
  InstanceBatch& operator=(const InstanceBatch&) = delete;

  void SetMesh(const GpuMesh& mesh);
  const GpuMesh* Mesh() const { return mesh_; }
  Material material;
  // Off: whole chunks are drawn as they are (as many draw calls as runs of
  // chunks in view), which is what a renderer culling by chunks alone sees.
  bool cullEachCopy = true;

  std::size_t Count() const { return matrices_.size(); }
  const std::vector<Mat4>& Matrices() const { return matrices_; }
  void Reserve(std::size_t n) { matrices_.reserve(n); }
  void Clear();
  void Add(const Mat4& model);
  void Set(std::size_t index, const Mat4& model);
  // Removes an instance by moving the last one into its place.
  void RemoveSwap(std::size_t index);

  // Sends pending changes to the GPU; the renderer calls it before drawing.
  void Sync();
  GLuint Vao() const { return vao_; }

  // Instances are culled in runs of kChunk consecutive copies: a track laid
  // piece after piece keeps neighbours together, so most chunks behind the
  // camera drop out whole. Bounds are world spheres, refreshed by Sync.
  static constexpr std::size_t kChunk = 32;
  std::size_t ChunkCount() const { return (matrices_.size() + kChunk - 1) / kChunk; }
  const Vec4& ChunkSphere(std::size_t chunk) const { return chunkSpheres_[chunk]; }  // centre xyz, radius w
  // Points the instance attributes at instance `first` (for drawing a run).
  void BindInstancesFrom(std::size_t first) const;
  // Draws the copies that touch the frustum and returns how many; drawCalls counts the calls made. Copies in view
  // that do not follow one another are gathered into a stream of their own,
  // so a batch is one call whatever lies between them.
  std::size_t DrawVisible(const Frustum& frustum, int& drawCalls);

private:
  void PointInstancesAt(GLuint buffer, std::size_t first) const;
  std::size_t DrawChunks(const Frustum& frustum, int& drawCalls);
  void MarkDirty(std::size_t first, std::size_t last);
  void Release();

  const GpuMesh* mesh_ = nullptr;
  std::vector<Mat4> matrices_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;     // instances the GPU buffer holds
  std::size_t dirtyFirst_ = 0;   // changed range [first, last)
  std::size_t dirtyLast_ = 0;
  std::vector<Vec4> chunkSpheres_;
  std::vector<Vec4> copySpheres_;  // each copy's world sphere, refreshed with its chunk's
  std::vector<bool> chunkDirty_;
  std::vector<Mat4> gathered_;     // this draw's copies in view, when they are not one run
  GLuint stream_ = 0;              // ... and where they are sent
  std::size_t streamCapacity_ = 0;
};

}  // namespace eng
