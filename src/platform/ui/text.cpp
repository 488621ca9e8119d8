#include "platform/ui/text.h"

namespace eng {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("color", &Text::color_)
      .Field("alignment", &Text::alignment_)
      .Field("bold", &Text::bold_)
      .Field("raycastTarget", &Text::raycastTarget_);
}

Vec2 Text::AlignmentFraction() const {
  const int i = static_cast<int>(alignment_);
  return Vec2(0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3));
}

}  // namespace eng
