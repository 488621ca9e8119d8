#pragma once
// An axis-aligned rectangle in 2D: the local rect of a RectTransform (units of
// its own space) or the screen bounds of a UI element (pixels).

#include "platform/core/math.h"

namespace eng {

struct UiRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Inclusive of every edge, so a touch on the border of a button still counts.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool Degenerate() const { return !(size.x > 0.0f) || !(size.y > 0.0f); }
};

}  // namespace eng
