#pragma once
// Pointer input for the UI: clicks on buttons and the pointer-over-UI test.
// Runs in EarlyUpdate, after the canvases are laid out and before any Update,
// so click listeners run before the game's Updates of the same frame.
//
// Pointers: every touch is a pointer whose id is its finger id. The mouse's
// primary button already acts as touch 0 (see input.h), so a mouse click is
// processed as finger 0; the hovering mouse itself has the id -1
// (kMousePointerId), which only the over-UI test uses.
//
// A click is a press and a release on the same button: at the press (touch
// Began) the topmost element hit is taken and the button is the first enabled
// Button on its object or its ancestors; at the release (touch Ended) the
// same is done again, and if both found the same button and it is
// interactable, its listeners run. A cancelled touch never clicks.
//
// Hits: an element is hit when it is an enabled Image or Text with
// raycastTarget, on an active object, on a screen canvas that accepts
// pointer hits, not scaled to zero, and the point lies inside its placed
// rect. "Topmost" is the one drawn last (see canvas_system.h).

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_system.h"

namespace eng {

class Scene;
class Graphic;
class Button;

class EventSystem : public SceneSystem {
public:
  static constexpr int kMousePointerId = -1;

  explicit EventSystem(Scene& scene);

  void EarlyUpdate(Scene& scene) override;

  // Whether the pointer lies over a UI element: a touch by finger id (false
  // when no such finger is down), or the mouse for -1.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
  bool IsPointerOverUI(Vec2 screenPos) const;

  // The topmost element hit at a screen point, or null.
  Graphic* RaycastTopmost(Vec2 screenPos) const;
  // The button a press at this point would go to, or null.
  Button* ButtonAt(Vec2 screenPos) const;

private:
  struct Press {
    int pointerId;
    Ref<Button> button;  // unset when the press hit no button
  };

  Press* FindPress(int pointerId);
  void Release(int pointerId, Vec2 screenPos, bool click);

  Scene& scene_;
  std::vector<Press> presses_;           // pointers currently down
  std::vector<Ref<Button>> shownPressed_;  // buttons drawn pressed after the last frame
};

}  // namespace eng
