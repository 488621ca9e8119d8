#pragma once
// A clickable element. The event system turns a press and a release over the
// same button into a click, which runs the listeners in the order they were
// added. A non-interactable button ignores clicks (it still swallows them, so
// the press does not reach a button behind it) and is drawn dimmed.
//
// Colour tint: the button lays one of three colours over its target image
// (Graphic::Tint): disabledColor when not interactable, else pressedColor
// while held, else normalColor. The renderer just draws the image's
// EffectiveColor(). With dimContents, a non-interactable button also lays
// disabledColor over every other graphic below it (icon, labels), so the
// whole control reads as off, not just its background.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

namespace eng {

class Image;
class EventSystem;

class Button : public Component {
public:
  static void Reflect(TypeBuilder<Button>& t);

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // The image that shows the tint: as authored, else the Image on this object.
  Image* TargetImage() const;
  void SetTargetImage(Image* image);

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Clicks from the keyboard or a gamepad: runs the listeners as a click
  // would, if the button is interactable and active. Returns whether it ran.
  bool Submit();

  bool IsPressed() const { return pressed_; }
  // The tint for the current state (see the top of this file).
  Color EffectiveTint() const;

  const Color& NormalColor() const { return normalColor_; }
  const Color& PressedColor() const { return pressedColor_; }
  const Color& DisabledColor() const { return disabledColor_; }
  void SetColors(const Color& normal, const Color& pressed, const Color& disabled);
  bool DimContents() const { return dimContents_; }
  void SetDimContents(bool on) {
    dimContents_ = on;
    ApplyTint();
  }

  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

private:
  friend class EventSystem;
  void SetPressed(bool pressed);
  // Runs the listeners; a listener added or removed meanwhile takes effect next click.
  void Click();
  void ApplyTint();

  bool interactable_ = true;
  bool dimContents_ = false;
  Ref<Image> targetImage_;
  Color normalColor_{1.0f};
  Color pressedColor_{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor_{0.784f, 0.784f, 0.784f, 0.5f};
  std::vector<std::function<void()>> listeners_;  // run-time only: never authored or copied
  bool pressed_ = false;
};

}  // namespace eng
