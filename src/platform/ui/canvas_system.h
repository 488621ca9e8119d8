#pragma once
// Keeps the enabled canvases of a scene, re-lays screen canvases when the
// screen size changes (EarlyUpdate, before the event system and any Update),
// and gives the draw order the renderer and the pointer hits share.
//
// Draw order ("back to front"): root canvases by ascending sortOrder, ties in
// hierarchy order (the order of a depth-first walk of the scene); inside a
// canvas, its active objects depth first, parent before children, siblings in
// order, and on one object its graphics in component order. Later items are
// drawn on top. Only enabled graphics on active objects are listed.
// World-space canvases are listed too; the renderer draws those with the 3D
// view and the screen canvases over everything.

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_system.h"

namespace eng {

class Scene;
class Canvas;
class Graphic;

struct UiDrawItem {
  Canvas* canvas = nullptr;    // the root canvas the graphic belongs to
  Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell)
};

class CanvasSystem : public SceneSystem {
public:
  explicit CanvasSystem(Scene& /*scene*/) {}

  void EarlyUpdate(Scene& scene) override;

  // Called by canvases as they are enabled and disabled.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  // Enabled root canvases, back to front.
  std::vector<Canvas*> OrderedCanvases() const;
  // Every drawable graphic of those canvases, back to front.
  std::vector<UiDrawItem> DrawList() const;
  // The same into `out` (cleared first), reusing its storage: the renderer
  // asks every frame.
  void DrawList(std::vector<UiDrawItem>& out) const;

private:
  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  mutable std::vector<Canvas*> roots_;  // scratch of DrawList
};

}  // namespace eng
