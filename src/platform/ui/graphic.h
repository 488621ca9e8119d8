#pragma once
// What Image and Text share: a colour, whether pointer hits see the element,
// and the tint a Button lays over its target. The drawn colour is
// EffectiveColor() = colour * tint, component by component.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // When false the element is drawn but ignored by the pointer-over-UI test and clicks.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // A dark rim drawn around the glyphs or the sprite's shape keeps a light
  // element readable over any background; alpha 0 (the default) draws none.
  // The width is in canvas units, like the rect.
  const Color& OutlineColor() const { return outlineColor_; }
  void SetOutlineColor(const Color& c) { outlineColor_ = c; }
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float w) { outlineWidth_ = w; }

  // Set by the Button that targets this graphic (white when none does).
  const Color& Tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  Color EffectiveColor() const { return color_ * tint_; }

  // The RectTransform of this object, or null when the object has none.
  RectTransform* GetRectTransform() const;

protected:
  Color color_{1.0f};
  bool raycastTarget_ = true;
  Color outlineColor_{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth_ = 0.0f;

private:
  Color tint_{1.0f};  // run-time state, never authored
};

}  // namespace eng
