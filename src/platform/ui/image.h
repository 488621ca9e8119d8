#pragma once
// A picture on the canvas: a sprite id, a colour and an optional fill (the
// rail gauge is a horizontally filled image).

#include <array>
#include <string>

#include "platform/core/enum_names.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/graphic.h"

namespace eng {

// How much of the sprite is shown when filled. fillOrigin picks the side the
// fill grows from: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<const char*, 4> kNames = {"None", "Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
public:
  static void Reflect(TypeBuilder<Image>& t);

  // A name the renderer maps to a picture (a PNG under assets/ui/ or a
  // generated sprite); empty draws a plain rectangle in the colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  // Always in 0..1; ignored when the fill method is None.
  float FillAmount() const { return math::Clamp01(fillAmount_); }
  void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }
  // Radial fills only.
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  // Fit the sprite inside the rect keeping its proportions instead of stretching.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

private:
  std::string sprite_;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace eng
