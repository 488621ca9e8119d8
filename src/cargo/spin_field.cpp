/*
 * Turns spinners at each fixed step, visiting the ground cells near the main camera. Add merely
 * queues a spinner; the next FixedStep puts it into the cell under its position, creating the cell
 * if needed, and Turn rotates the lists of the cells in reach. Each spinner remembers its cell's
 * index in cell_, negative while unplaced, so Remove searches a single list. Cells are not erased
 * when they empty, which keeps the stored indices valid.
 */
#include "cargo/spin_field.h"

#include <algorithm>
#include <cmath>

#include "cargo/base_rotation.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

namespace {

// Overwrites the found pointer with the last one and pops the end: nothing is shifted, but the
// order changes. A spinner not in the list is ignored.
void Unlist(std::vector<BaseRotation*>& list, const BaseRotation& s) {
  const auto it = std::find(list.begin(), list.end(), &s);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

void SpinField::Add(BaseRotation& spinner) { unplaced_.push_back(&spinner); }

void SpinField::Remove(BaseRotation& spinner) {
  if (spinner.cell_ < 0) {
    Unlist(unplaced_, spinner);
  } else {
    Unlist(cells_[static_cast<size_t>(spinner.cell_)], spinner);
    spinner.cell_ = -1;
  }
}

std::int64_t SpinField::CellKey(std::int32_t x, std::int32_t z) {
  // x fills the high 32 bits, z the low ones. Without the unsigned cast a negative z would
  // sign-extend over x; with it, x 1 and z -1 give 0x00000001FFFFFFFF.
  return (static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(z);
}

// Floor rather than truncation keeps cells equal in width across zero: 40 falls in cell 1, 1 in
// cell 0 and -1 in cell -1.
std::int32_t SpinField::CellOf(float coordinate) {
  // Clamped so a stray far-off spinner cannot overflow the cell number.
  const float cell = std::floor(coordinate / kCellSize);
  return static_cast<std::int32_t>(std::clamp(cell, -1.0e9f, 1.0e9f));
}

void SpinField::Place(BaseRotation& spinner) {
  const eng::Vec3 p = spinner.GetTransform().Position();
  const std::int32_t x = CellOf(p.x), z = CellOf(p.z);
  // The index offered is the one the next appended cell will get; a key already present keeps its
  // old index.
  const auto [it, added] = cellIndex_.try_emplace(CellKey(x, z), static_cast<int>(cells_.size()));
  if (added) {
    cells_.emplace_back();
    // The first cell sets the bounds outright, since merging it with the starting 0 and -1 would
    // stretch them towards the origin.
    const bool first = cells_.size() == 1;
    minX_ = first ? x : std::min(minX_, x);
    maxX_ = first ? x : std::max(maxX_, x);
    minZ_ = first ? z : std::min(minZ_, z);
    maxZ_ = first ? z : std::max(maxZ_, z);
  }
  cells_[static_cast<size_t>(it->second)].push_back(&spinner);
  spinner.cell_ = it->second;
}

void SpinField::Turn(const Spinners& spinners, float dt) {
  // Spinners mostly share one axis and speed: one step's turn is built once for them.
  eng::Vec3 axis(0.0f);
  float degrees = 0.0f;
  eng::Quat turn = eng::math::kIdentity;
  for (BaseRotation* s : spinners) {
    if (s->stop) continue;
    const float d = s->speed * dt;
    // Rebuilt only when angle or axis differs from the last one used; the starting pair, 0 degrees
    // and identity, already agrees.
    if (d != degrees || s->vDir != axis) {
      axis = s->vDir;
      degrees = d;
      turn = eng::math::AngleAxis(degrees, axis);
    }
    eng::Transform& t = s->GetTransform();
    t.SetLocalRotation(t.LocalRotation() * turn);
  }
}

void SpinField::FixedStep(eng::Scene&, float dt) {
  // Placed before turning, so a spinner added since the last step can turn in this one.
  for (BaseRotation* s : unplaced_) Place(*s);
  unplaced_.clear();
  const eng::Camera* camera = eng::Camera::Main(scene_);
  if (!camera) {
    for (const Spinners& c : cells_) Turn(c, dt);
    return;
  }
  const eng::Vec3 eye = camera->GetTransform().Position();
  const float reach = std::max(0.0f, std::min(kReach, camera->farClip));
  // With the eye at x 0 and a reach of 100, cells -4 to 3 are candidates before the bounds cut
  // them. While no cell exists the bounds 0 to -1 leave both loops empty.
  const std::int32_t x0 = std::max(minX_, CellOf(eye.x - reach)), x1 = std::min(maxX_, CellOf(eye.x + reach));
  const std::int32_t z0 = std::max(minZ_, CellOf(eye.z - reach)), z1 = std::min(maxZ_, CellOf(eye.z + reach));
  for (std::int32_t x = x0; x <= x1; ++x) {
    for (std::int32_t z = z0; z <= z1; ++z) {
      // Distance from the eye to the cell's square on the ground.
      const float cx = static_cast<float>(x) * kCellSize, cz = static_cast<float>(z) * kCellSize;
      // Zero while the eye is between the cell's edges on this axis, otherwise the gap to the
      // nearer edge: for the cell from 64 to 96 and an eye at 50, max(14, 0, -46) is 14.
      const float dx = std::max({cx - eye.x, 0.0f, eye.x - (cx + kCellSize)});
      const float dz = std::max({cz - eye.z, 0.0f, eye.z - (cz + kCellSize)});
      if (dx * dx + dz * dz > reach * reach) continue;
      // Looked up with find, because operator[] would add an entry for an empty cell, pointing at
      // index 0.
      const auto it = cellIndex_.find(CellKey(x, z));
      if (it != cellIndex_.end()) Turn(cells_[static_cast<size_t>(it->second)], dt);
    }
  }
}
