#pragma once
// Packs rectangles into a fixed-width sheet row by row ("shelves"): good
// enough for glyphs and icons, which arrive in similar heights.

namespace eng {

class ShelfPacker {
public:
  ShelfPacker(int width, int height, int padding = 1) : width_(width), height_(height), padding_(padding) {}

  // Finds room for w x h; false when the sheet is full.
  bool Pack(int w, int h, int& x, int& y);
  // Makes the sheet taller; packed positions stay valid.
  void Grow(int newHeight) { height_ = newHeight; }
  void Reset();
  int Width() const { return width_; }
  int Height() const { return height_; }

private:
  int width_;
  int height_;
  int padding_;
  int shelfY_ = 0;      // top of the current shelf
  int shelfHeight_ = 0;
  int cursorX_ = 0;
};

}  // namespace eng
