/*
 * Keeps the model matrices on the CPU, mirrors them into a GPU buffer and draws the copies whose
 * world spheres touch a frustum. Edits only change the CPU list and mark a range and its chunks;
 * Sync then rebuilds the marked spheres and sends the range. DrawVisible relies on both, so Sync
 * has to run between an edit and a draw. Drawing repoints the instance attributes of the batch's
 * vertex array, at the batch's own buffer for a run of copies or at a second stream for scattered
 * ones.
 */
#include "platform/render/instanced.h"

#include <algorithm>
#include <utility>

namespace eng {

InstanceBatch::InstanceBatch(const GpuMesh& mesh, const Material& mat) : material(mat) { SetMesh(mesh); }

InstanceBatch::~InstanceBatch() { Release(); }

// The source gives up its GL names as zeros, so its destructor deletes nothing, and its null mesh
// makes DrawVisible return 0.
InstanceBatch::InstanceBatch(InstanceBatch&& o) noexcept
    : material(o.material),
      cullEachCopy(o.cullEachCopy),
      mesh_(std::exchange(o.mesh_, nullptr)),
      matrices_(std::move(o.matrices_)),
      vao_(std::exchange(o.vao_, 0)),
      buffer_(std::exchange(o.buffer_, 0)),
      capacity_(std::exchange(o.capacity_, 0)),
      dirtyFirst_(o.dirtyFirst_),
      dirtyLast_(o.dirtyLast_),
      chunkSpheres_(std::move(o.chunkSpheres_)),
      copySpheres_(std::move(o.copySpheres_)),
      chunkDirty_(std::move(o.chunkDirty_)),
      gathered_(std::move(o.gathered_)),
      stream_(std::exchange(o.stream_, 0)),
      streamCapacity_(std::exchange(o.streamCapacity_, 0)) {}

InstanceBatch& InstanceBatch::operator=(InstanceBatch&& o) noexcept {
  // Without this check, a self-move would delete the buffers it is about to keep.
  if (this != &o) {
    Release();
    material = o.material;
    cullEachCopy = o.cullEachCopy;
    mesh_ = std::exchange(o.mesh_, nullptr);
    matrices_ = std::move(o.matrices_);
    vao_ = std::exchange(o.vao_, 0);
    buffer_ = std::exchange(o.buffer_, 0);
    capacity_ = std::exchange(o.capacity_, 0);
    dirtyFirst_ = o.dirtyFirst_;
    dirtyLast_ = o.dirtyLast_;
    chunkSpheres_ = std::move(o.chunkSpheres_);
    copySpheres_ = std::move(o.copySpheres_);
    chunkDirty_ = std::move(o.chunkDirty_);
    gathered_ = std::move(o.gathered_);
    stream_ = std::exchange(o.stream_, 0);
    streamCapacity_ = std::exchange(o.streamCapacity_, 0);
  }
  return *this;
}

void InstanceBatch::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (stream_) glDeleteBuffers(1, &stream_);
  // Zero names make a second Release harmless, and zero capacities force new storage before the
  // next upload.
  vao_ = buffer_ = stream_ = 0;
  capacity_ = streamCapacity_ = 0;
}

void InstanceBatch::SetMesh(const GpuMesh& mesh) {
  mesh_ = &mesh;
  // Names are made once; a later mesh reuses them, and the matrices already uploaded stay in the
  // buffer.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
  }
  glBindVertexArray(vao_);
  mesh.BindAttributes();
  // A matrix attribute takes one location per column, and divisor 1 steps it once per copy instead
  // of once per vertex.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(attrib::kInstanceModel + c);
    glVertexAttribDivisor(attrib::kInstanceModel + c, 1);
  }
  BindInstancesFrom(0);
  glBindVertexArray(0);
  // The spheres depend on the mesh's bounds, so all chunks need new ones even if no copy moved.
  MarkDirty(0, matrices_.size());
  chunkDirty_.assign(chunkDirty_.size(), true);
}

void InstanceBatch::BindInstancesFrom(std::size_t first) const { PointInstancesAt(buffer_, first); }

// The instanced draw call used here takes no starting instance, so a run is chosen by shifting the
// pointers. With 64-byte matrices, first = 32 puts column 0 at byte 2048 and column 1 at 2064.
void InstanceBatch::PointInstancesAt(GLuint buffer, std::size_t first) const {
  // Expects this batch's vertex array to be bound.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(attrib::kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<const void*>(first * sizeof(Mat4) + sizeof(Vec4) * c));
  // The vertex array has recorded the buffer for each attribute, so unbinding it here does not
  // undo the setup.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

namespace {

bool Touches(const Frustum& frustum, const Vec4& sphere) { return frustum.SphereVisible(Vec3(sphere), sphere.w); }

}  // namespace

std::size_t InstanceBatch::DrawChunks(const Frustum& frustum, int& drawCalls) {
  // Neighbouring chunks in view merge into one run, one call each.
  std::size_t drawn = 0;
  const std::size_t chunks = ChunkCount(), count = Count();
  std::size_t c = 0;
  while (c < chunks) {
    if (!Touches(frustum, chunkSpheres_[c])) {
      ++c;
      continue;
    }
    std::size_t end = c + 1;
    while (end < chunks && Touches(frustum, chunkSpheres_[end])) ++end;
    // The last chunk may be partly filled. With 70 copies and chunks 1 and 2 in view, the run is
    // [32, 70), so 38 copies are drawn.
    const std::size_t first = c * kChunk, last = std::min(count, end * kChunk);
    BindInstancesFrom(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh_->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(last - first));
    ++drawCalls;
    drawn += last - first;
    c = end;
  }
  return drawn;
}

std::size_t InstanceBatch::DrawVisible(const Frustum& frustum, int& drawCalls) {
  if (!mesh_ || matrices_.empty()) return 0;
  glBindVertexArray(vao_);
  // Copy spheres are sized by Sync; if their number does not match the matrices, they cannot be
  // indexed by copy, and whole chunks are drawn instead.
  if (!cullEachCopy || copySpheres_.size() != matrices_.size()) return DrawChunks(frustum, drawCalls);
  // One unbroken run of copies in view is drawn from the batch's own buffer;
  // anything else is gathered first.
  std::size_t runFirst = 0, runEnd = 0;
  bool gathering = false;
  const std::size_t chunks = ChunkCount(), count = Count();
  for (std::size_t c = 0; c < chunks; ++c) {
    if (!Touches(frustum, chunkSpheres_[c])) continue;
    for (std::size_t i = c * kChunk, last = std::min(count, i + kChunk); i < last; ++i) {
      if (!Touches(frustum, copySpheres_[i])) continue;
      if (gathering) {
        gathered_.push_back(matrices_[i]);
      } else if (runEnd == runFirst) {
        runFirst = i;
        runEnd = i + 1;
      } else if (runEnd == i) {
        ++runEnd;
      } else {
        // The first gap ends the single run. If copies 3, 4, 5 and 9 are in view, the run is [3,
        // 6) when 9 arrives; 3 to 5 are copied over, then 9, and later ones are appended directly.
        gathered_.assign(matrices_.begin() + static_cast<std::ptrdiff_t>(runFirst),
                         matrices_.begin() + static_cast<std::ptrdiff_t>(runEnd));
        gathered_.push_back(matrices_[i]);
        gathering = true;
      }
    }
  }
  std::size_t drawn = runEnd - runFirst;
  if (gathering) {
    drawn = gathered_.size();
    if (!stream_) glGenBuffers(1, &stream_);
    glBindBuffer(GL_ARRAY_BUFFER, stream_);
    if (drawn > streamCapacity_)
      streamCapacity_ = std::max<std::size_t>(drawn, std::max<std::size_t>(64, streamCapacity_ * 2));
    // Fresh storage each time: a draw made earlier in the frame may still read the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_ * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(drawn * sizeof(Mat4)), gathered_.data());
    // The attributes stay on the stream after this draw, so each later draw has to point them
    // again, as both branches here and DrawChunks do.
    PointInstancesAt(stream_, 0);
    gathered_.clear();
  } else if (drawn > 0) {
    BindInstancesFrom(runFirst);
  }
  if (drawn == 0) return 0;
  glDrawElementsInstanced(GL_TRIANGLES, mesh_->IndexCount(), GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(drawn));
  ++drawCalls;
  return drawn;
}

// Takes a half-open range whose end may lie past the last copy; the chunk loop stops at the chunk
// count and Sync trims the rest. Separate edits merge into one covering range: marking copies 3
// and 90 gives [3, 91), so the unchanged ones between are sent too.
void InstanceBatch::MarkDirty(std::size_t first, std::size_t last) {
  const std::size_t chunks = ChunkCount();
  // Added chunks start dirty, and their zero spheres are placeholders until Sync.
  if (chunkDirty_.size() != chunks) {
    chunkDirty_.resize(chunks, true);
    chunkSpheres_.resize(chunks, Vec4(0.0f));
  }
  for (std::size_t c = first / kChunk; c < chunks && c * kChunk < last; ++c) chunkDirty_[c] = true;
  if (dirtyFirst_ == dirtyLast_) {
    dirtyFirst_ = first;
    dirtyLast_ = last;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, first);
    dirtyLast_ = std::max(dirtyLast_, last);
  }
}

// The GPU buffers and their capacity are kept, so refilling up to the same size needs no new
// storage.
void InstanceBatch::Clear() {
  matrices_.clear();
  dirtyFirst_ = dirtyLast_ = 0;
  chunkSpheres_.clear();
  copySpheres_.clear();
  chunkDirty_.clear();
}

void InstanceBatch::Add(const Mat4& model) {
  matrices_.push_back(model);
  MarkDirty(matrices_.size() - 1, matrices_.size());
}

void InstanceBatch::Set(std::size_t index, const Mat4& model) {
  // at() throws for a bad index before anything is marked.
  matrices_.at(index) = model;
  MarkDirty(index, index + 1);
}

void InstanceBatch::RemoveSwap(std::size_t index) {
  if (index >= matrices_.size()) return;
  matrices_[index] = matrices_.back();
  matrices_.pop_back();
  // Marks through the old end because the last chunk lost a copy and its sphere may shrink.
  // Removing copy 4 of 10 marks [4, 10), which Sync trims to [4, 9).
  MarkDirty(index < matrices_.size() ? index : matrices_.size(), matrices_.size() + 1);
}

void InstanceBatch::Sync() {
  if (!buffer_) return;
  // Chunk spheres: around the instance origins, grown by the mesh's reach.
  const std::size_t chunks = ChunkCount();
  chunkDirty_.resize(chunks, true);
  chunkSpheres_.resize(chunks, Vec4(0.0f));
  copySpheres_.resize(matrices_.size(), Vec4(0.0f));
  // Distance from a copy's origin that the mesh can reach at scale 1, whatever its rotation. The
  // chunk sphere is built around origins, so the offset of the mesh's centre has to be included.
  const float meshReach = mesh_ ? glm::length(mesh_->LocalBounds().Center()) + mesh_->BoundingRadius() : 0.0f;
  const Vec3 centre = mesh_ ? mesh_->LocalBounds().Center() : Vec3(0.0f);
  const float radius = mesh_ ? mesh_->BoundingRadius() : 0.0f;
  for (std::size_t c = 0; c < chunks; ++c) {
    if (!chunkDirty_[c]) continue;
    chunkDirty_[c] = false;
    const std::size_t first = c * kChunk, last = std::min(matrices_.size(), first + kChunk);
    // Column 3 holds the translation. The chunk count is rounded up from the copy count, so a
    // chunk has at least one copy to start from.
    Vec3 lo(matrices_[first][3]), hi = lo;
    float scale = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
      const Mat4& m = matrices_[i];
      const Vec3 p(m[3]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      // The longest axis column gives the copy's scale, and the chunk uses the largest of them.
      const float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
      scale = std::max(scale, s);
      copySpheres_[i] = Vec4(Vec3(m * Vec4(centre, 1.0f)), radius * s);
    }
    // Half the diagonal of the box of origins, plus the scaled reach. Two copies 10 apart at scale
    // 2 with a reach of 3 give 5 + 6 = 11.
    chunkSpheres_[c] = Vec4((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + meshReach * scale);
  }
  if (matrices_.size() > capacity_) {
    // Grow geometrically so a track laid piece by piece reallocates rarely.
    capacity_ = std::max<std::size_t>(matrices_.size(), std::max<std::size_t>(64, capacity_ * 2));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // New storage drops the old contents, so all matrices are sent and the dirty range is settled
    // at once. The buffer name is unchanged, so attribute pointers still hold.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Mat4)), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(matrices_.size() * sizeof(Mat4)), matrices_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    dirtyFirst_ = dirtyLast_ = 0;
    return;
  }
  // Removals can leave the range ending past the list; without the trim, the upload would read
  // beyond the matrices.
  dirtyLast_ = std::min(dirtyLast_, matrices_.size());
  if (dirtyFirst_ < dirtyLast_) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(dirtyFirst_ * sizeof(Mat4)),
                    static_cast<GLsizeiptr>((dirtyLast_ - dirtyFirst_) * sizeof(Mat4)), matrices_.data() + dirtyFirst_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  dirtyFirst_ = dirtyLast_ = 0;
}

}  // namespace eng
