/*
 * Tracks enabled canvases and flattens them into one back-to-front list of graphics. DrawList
 * gathers the active root canvases, sorts them if there are several, then walks each tree and
 * appends its enabled graphics. Nested canvases are registered too but filtered out as roots;
 * their graphics arrive through the outer canvas's walk.
 */
#include "platform/ui/canvas_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace eng {

namespace {

// Sibling indices from the root down: comparing two of these
// lexicographically gives depth-first hierarchy order.
std::vector<int> HierarchyPath(const Transform& t) {
  // A third child of the first root gives {0, 2}, which sorts before the second root's {1}.
  std::vector<int> path;
  for (const Transform* at = &t; at; at = at->Parent()) path.push_back(at->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

void CanvasSystem::Add(Canvas& canvas) {
  // A canvas already listed is not added twice, which would draw its whole tree twice.
  for (const Ref<Canvas>& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) {
  // Also sweeps out references whose canvas has been destroyed.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void CanvasSystem::EarlyUpdate(Scene& /*scene*/) {
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (Canvas* c = canvases_[i].Get(); c && c->IsActiveAndEnabled() && c->NeedsLayout()) c->Layout();
}

std::vector<Canvas*> CanvasSystem::OrderedCanvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> path;
  };
  // Paths are built once per canvas here, not inside the comparison, which the sort calls many
  // times.
  std::vector<Entry> entries;
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas())
      entries.push_back(Entry{c, HierarchyPath(c->GetTransform())});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->SortOrder() != b.canvas->SortOrder()) return a.canvas->SortOrder() < b.canvas->SortOrder();
    return a.path < b.path;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

std::vector<UiDrawItem> CanvasSystem::DrawList() const {
  std::vector<UiDrawItem> out;
  DrawList(out);
  return out;
}

void CanvasSystem::DrawList(std::vector<UiDrawItem>& out) const {
  out.clear();
  // roots_ is scratch shared by calls on this system, so two DrawList calls must not overlap even
  // though the method is const.
  roots_.clear();
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots_.push_back(c);
  // The usual single canvas needs no ordering (and so no allocation).
  if (roots_.size() > 1) roots_ = OrderedCanvases();
  for (Canvas* canvas : roots_) {
    canvas->GetGameObject().Walk(false, [&](GameObject& go) {
      for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
          out.push_back(UiDrawItem{canvas, g});
      return true;
    });
  }
}

}  // namespace eng
