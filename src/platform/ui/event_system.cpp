/*
 * Turns the frame's touches into button presses, clicks and pressed tints. A touch that begins is
 * stored in presses_ with the button under it, and Release removes that entry and may click. Hit
 * tests go through RaycastTopmost, which reads the canvas system's draw list, and ButtonAt, which
 * climbs from the hit graphic to a button. shownPressed_ remembers which buttons were tinted last
 * frame, so that they can be reset.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace eng {

EventSystem::EventSystem(Scene& scene) : scene_(scene) {
  // Created first, so that canvases are laid out before pointers are read.
  scene.GetSystem<CanvasSystem>();
}

Graphic* EventSystem::RaycastTopmost(Vec2 screenPos) const {
  const CanvasSystem* canvases = scene_.FindSystem<CanvasSystem>();
  if (!canvases) return nullptr;
  const std::vector<UiDrawItem> items = canvases->DrawList();
  // Later items are drawn on top, so walking backwards meets the frontmost graphic first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->canvas->IsScreenSpace() || !it->canvas->AcceptsPointer()) continue;
    if (!it->graphic->RaycastTarget()) continue;
    const RectTransform* rt = it->graphic->GetRectTransform();
    if (rt && ui::ContainsScreenPoint(*rt, screenPos)) return it->graphic;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 screenPos) const { return RaycastTopmost(screenPos) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const Input& input = scene_.GetInput();
  if (pointerId == kMousePointerId) return IsPointerOverUI(input.MousePosition());
  for (int i = 0; i < input.TouchCount(); ++i)
    if (input.GetTouch(i).fingerId == pointerId) return IsPointerOverUI(input.GetTouch(i).position);
  return false;
}

Button* EventSystem::ButtonAt(Vec2 screenPos) const {
  // The topmost graphic alone decides. A label finds the button above it in the hierarchy, while a
  // panel with no button among its ancestors blocks one drawn behind it. Interactability is not
  // tested here, so a non-interactable button still takes the press.
  Graphic* hit = RaycastTopmost(screenPos);
  if (!hit) return nullptr;
  for (Transform* t = &hit->GetTransform(); t; t = t->Parent())
    for (Button* b : t->GetGameObject().GetComponents<Button>())
      if (b->IsActiveAndEnabled()) return b;
  return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
  for (Press& p : presses_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

void EventSystem::Release(int pointerId, Vec2 screenPos, bool click) {
  Press* press = FindPress(pointerId);
  if (!press) return;
  // Copied out because the erase below invalidates press. The entry goes before the click runs, so
  // listeners see the press as already over.
  const Ref<Button> pressed = press->button;
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == pointerId; });
  if (!click) return;
  Button* button = pressed.Get();
  // The state is tested at release, not at the press: sliding off the button and back still
  // clicks, while a button disabled or destroyed meanwhile does not.
  if (button && button->Interactable() && button->IsActiveAndEnabled() && ButtonAt(screenPos) == button)
    button->Click();
}

void EventSystem::EarlyUpdate(Scene& scene) {
  const Input& input = scene.GetInput();

  // Pointers whose touch vanished without an end (input cleared) are dropped.
  std::erase_if(presses_, [&](const Press& p) {
    for (int i = 0; i < input.TouchCount(); ++i)
      if (input.GetTouch(i).fingerId == p.pointerId) return false;
    return true;
  });

  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch touch = input.GetTouch(i);  // a copy: listeners may touch the input
    switch (touch.phase) {
      case TouchPhase::Began:
        // Replaces a leftover press with the same finger id, keeping one entry per pointer, as
        // FindPress returns the first match.
        std::erase_if(presses_, [&](const Press& p) { return p.pointerId == touch.fingerId; });
        presses_.push_back(Press{touch.fingerId, ButtonAt(touch.position)});
        break;
      case TouchPhase::Ended:
        Release(touch.fingerId, touch.position, true);
        break;
      case TouchPhase::Canceled:
        Release(touch.fingerId, touch.position, false);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        break;
    }
  }

  // A held button shows its pressed tint while its pointer stays over it.
  std::vector<Ref<Button>> nowPressed;
  // Runs after the releases, so a button let go this frame loses its tint at once. A press whose
  // finger has slid off stays in presses_, and its tint returns if the finger does.
  for (const Press& p : presses_) {
    Button* b = p.button.Get();
    if (!b) continue;
    for (int i = 0; i < input.TouchCount(); ++i)
      if (input.GetTouch(i).fingerId == p.pointerId && ButtonAt(input.GetTouch(i).position) == b)
        nowPressed.emplace_back(b);
  }
  // With two fingers on one button, lifting one leaves it in nowPressed through the other, so it
  // stays tinted. It may be listed twice there, which is harmless because SetPressed ignores a
  // repeated state.
  for (const Ref<Button>& b : shownPressed_)
    if (b && std::find(nowPressed.begin(), nowPressed.end(), b) == nowPressed.end()) b->SetPressed(false);
  for (const Ref<Button>& b : nowPressed) b->SetPressed(true);
  shownPressed_ = std::move(nowPressed);
}

}  // namespace eng
