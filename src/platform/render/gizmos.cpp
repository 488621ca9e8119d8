#include "platform/render/gizmos.h"

#include <algorithm>

namespace eng {

void Gizmos::Add(GizmoDrawer& drawer) {
  if (std::find(drawers_.begin(), drawers_.end(), &drawer) == drawers_.end()) drawers_.push_back(&drawer);
}

void Gizmos::Remove(GizmoDrawer& drawer) { std::erase(drawers_, &drawer); }

void Gizmos::Collect() {
  lines_.clear();
  spheres_.clear();
  // A drawer may enable or disable others while drawing: walk a copy.
  const std::vector<GizmoDrawer*> drawers = drawers_;
  for (GizmoDrawer* d : drawers) {
    color = Color(1.0f);
    d->OnDrawGizmos(*this);
  }
  color = Color(1.0f);
}

}  // namespace eng
