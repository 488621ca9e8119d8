/*
 * Places rectangles left to right on shelves, each as tall as its tallest padded item.
 */
#include "platform/render/shelf_packer.h"

#include <algorithm>

namespace eng {

bool ShelfPacker::Pack(int w, int h, int& x, int& y) {
  const int pw = w + padding_, ph = h + padding_;
  if (pw > width_) return false;
  if (cursorX_ + pw > width_) {  // open a new shelf below
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
    cursorX_ = 0;
  }
  // A shelf opened above stays open on failure, so a retry after Grow starts on it.
  if (shelfY_ + ph > height_) return false;
  x = cursorX_;
  y = shelfY_;
  cursorX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  return true;
}

void ShelfPacker::Reset() {
  shelfY_ = shelfHeight_ = cursorX_ = 0;
}

}  // namespace eng
