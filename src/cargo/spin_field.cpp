#include "cargo/spin_field.h"

#include <algorithm>
#include <cmath>

#include "cargo/base_rotation.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"

namespace {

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
    Unlist(cells_[static_cast<size_t>(spinner.cell_)].spinners, spinner);
    spinner.cell_ = -1;
  }
}

void SpinField::Place(BaseRotation& spinner) {
  const eng::Vec3 p = spinner.GetTransform().Position();
  const auto x = static_cast<std::int32_t>(std::floor(p.x / kCellSize));
  const auto z = static_cast<std::int32_t>(std::floor(p.z / kCellSize));
  auto it = std::find_if(cells_.begin(), cells_.end(), [x, z](const Cell& c) { return c.x == x && c.z == z; });
  if (it == cells_.end()) {
    cells_.push_back(Cell{x, z, {}});
    it = cells_.end() - 1;
  }
  it->spinners.push_back(&spinner);
  spinner.cell_ = static_cast<int>(it - cells_.begin());
}

void SpinField::Turn(const std::vector<BaseRotation*>& spinners, float dt) {
  // Spinners mostly share one axis and speed: one step's turn is built once for them.
  eng::Vec3 axis(0.0f);
  float degrees = 0.0f;
  eng::Quat turn = eng::math::kIdentity;
  for (BaseRotation* s : spinners) {
    if (s->stop) continue;
    const float d = s->speed * dt;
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
  for (BaseRotation* s : unplaced_) Place(*s);
  unplaced_.clear();
  const eng::Camera* camera = eng::Camera::Main(scene_);
  if (!camera) {
    for (const Cell& c : cells_) Turn(c.spinners, dt);
    return;
  }
  const eng::Vec3 eye = camera->GetTransform().Position();
  const float reach = std::min(kReach, camera->farClip);
  for (const Cell& c : cells_) {
    // Distance from the eye to the cell's square on the ground.
    const float x0 = static_cast<float>(c.x) * kCellSize, z0 = static_cast<float>(c.z) * kCellSize;
    const float dx = std::max({x0 - eye.x, 0.0f, eye.x - (x0 + kCellSize)});
    const float dz = std::max({z0 - eye.z, 0.0f, eye.z - (z0 + kCellSize)});
    if (dx * dx + dz * dz <= reach * reach) Turn(c.spinners, dt);
  }
}
