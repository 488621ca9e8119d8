#include "platform/ui/image.h"

namespace eng {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite_)
      .Field("color", &Image::color_)
      .Field("raycastTarget", &Image::raycastTarget_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_);
}

}  // namespace eng
