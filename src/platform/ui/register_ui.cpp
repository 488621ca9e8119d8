/*
 * Ties the UI components to scene data: each Reflect pairs a field's key with the member that
 * stores it, and RegisterUiComponents enters the types in the shared ComponentRegistry under their
 * names. The keys are separate strings, so renaming a member leaves its key as it was.
 */
#include "platform/ui/register_ui.h"

#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace eng {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable_)
      .Field("targetImage", &Button::targetImage_)
      .Field("normalColor", &Button::normalColor_)
      .Field("pressedColor", &Button::pressedColor_)
      .Field("disabledColor", &Button::disabledColor_)
      .Field("dimContents", &Button::dimContents_);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode_)
      .Field("sortOrder", &Canvas::sortOrder_)
      .Field("acceptsPointer", &Canvas::acceptsPointer_);
}

// The colour, raycast and outline members are inherited from Graphic, where they are protected, so
// their pointers have to be named through Image. The tint is private to Graphic and has no key
// here.
void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite_)
      .Field("color", &Image::color_)
      .Field("raycastTarget", &Image::raycastTarget_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_)
      .Field("outlineColor", &Image::outlineColor_)
      .Field("outlineWidth", &Image::outlineWidth_);
}

// The anchoredPosition key binds to authored_, the holder of the value and its pending flag, not
// to the Transform's localPosition. The child insets have no key, being run-time state.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("anchoredPosition", &RectTransform::authored_);
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("color", &Text::color_)
      .Field("alignment", &Text::alignment_)
      .Field("bold", &Text::bold_)
      .Field("raycastTarget", &Text::raycastTarget_)
      .Field("outlineColor", &Text::outlineColor_)
      .Field("outlineWidth", &Text::outlineWidth_);
}

void RegisterUiComponents() {
  static bool done = false;
  // Later calls return here, so each type is added to the registry only once.
  if (done) return;
  done = true;
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
}

}  // namespace eng
