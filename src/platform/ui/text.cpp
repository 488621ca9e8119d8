/*
 * Derives alignment fractions from TextAnchor's order: MiddleRight, 5, gives (1, 0.5).
 */
#include "platform/ui/text.h"

namespace eng {

Vec2 Text::AlignmentFraction() const {
  const int i = static_cast<int>(alignment_);
  return Vec2(0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3));
}

}  // namespace eng
