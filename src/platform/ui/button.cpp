/*
 * Keeps a button's tint in step with its state and runs its click listeners. The setters store
 * their field and call ApplyTint, which works the colours out afresh from all fields, so the order
 * of changes does not matter. Submit checks the state before Click; the event system does its own
 * checks.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace eng {

Image* Button::TargetImage() const {
  if (Image* authored = targetImage_.Get()) return authored;
  return GetGameObject().GetComponent<Image>();
}

void Button::SetTargetImage(Image* image) {
  // Whitens the old image first, since ApplyTint lays the state colour on the new target and the
  // old one could keep its pressed or disabled look.
  if (Image* old = TargetImage(); old && old != image) old->SetTint(Color(1.0f));
  targetImage_ = image;
  ApplyTint();
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  ApplyTint();
}

void Button::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
  normalColor_ = normal;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
  ApplyTint();
}

Color Button::EffectiveTint() const {
  if (!interactable_) return disabledColor_;
  return pressed_ ? pressedColor_ : normalColor_;
}

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Button::SetPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  ApplyTint();
}

void Button::ApplyTint() {
  // A switched-off button leaves its image untinted, as if it were not there.
  const bool on = IsActiveAndEnabled();
  Image* target = TargetImage();
  if (target) target->SetTint(on ? EffectiveTint() : Color(1.0f));
  if (!dimContents_) return;
  const Color contents = on && !interactable_ ? disabledColor_ : Color(1.0f);
  for (Graphic* g : GetGameObject().GetComponentsInChildren<Graphic>(true))
    if (g != target) g->SetTint(contents);
}

bool Button::Submit() {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  Click();
  return true;
}

void Button::Click() {
  // Runs over a copy, because a listener that adds or clears listeners would invalidate a loop
  // over listeners_ itself.
  const auto listeners = listeners_;
  for (const auto& listener : listeners)
    if (listener) GetScene().RunStep(*this, "Click", listener);
}

}  // namespace eng
