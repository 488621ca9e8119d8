#include "platform/render/icon_atlas.h"

#include <stdexcept>
#include <vector>

#include "platform/render/shelf_packer.h"

namespace eng {

IconAtlas::IconAtlas(int iconSize) {
  std::vector<Bitmap> images;
  images.reserve(kIconCount);
  for (int i = 0; i < kIconCount; ++i) images.push_back(MakeIcon(static_cast<Icon>(i), iconSize));

  // A sheet 8 icons wide; padding keeps linear filtering from bleeding.
  const int sheetWidth = (iconSize + 2) * 8;
  ShelfPacker packer(sheetWidth, sheetWidth, 2);
  std::array<Vec2, kIconCount> at{};
  int usedHeight = 0;
  for (int i = 0; i < kIconCount; ++i) {
    int x = 0, y = 0;
    if (!packer.Pack(images[static_cast<size_t>(i)].width, images[static_cast<size_t>(i)].height, x, y))
      throw std::runtime_error("icon atlas too small");
    at[static_cast<size_t>(i)] = Vec2(static_cast<float>(x), static_cast<float>(y));
    usedHeight = std::max(usedHeight, y + images[static_cast<size_t>(i)].height + 2);
  }
  Bitmap sheet(sheetWidth, usedHeight);
  for (int i = 0; i < kIconCount; ++i) {
    const Bitmap& img = images[static_cast<size_t>(i)];
    const int ox = static_cast<int>(at[static_cast<size_t>(i)].x), oy = static_cast<int>(at[static_cast<size_t>(i)].y);
    for (int y = 0; y < img.height; ++y)
      std::copy(img.At(0, y), img.At(0, y) + img.width * 4, sheet.At(ox, oy + y));
  }
  texture_ = Texture::FromImage(sheet);

  const Vec2 inv(1.0f / static_cast<float>(sheet.width), 1.0f / static_cast<float>(sheet.height));
  for (int i = 0; i < kIconCount; ++i) {
    const Bitmap& img = images[static_cast<size_t>(i)];
    const Vec2 topLeft = at[static_cast<size_t>(i)];
    Sprite& s = sprites_[static_cast<size_t>(i)];
    s.texture = &texture_;
    s.size = Vec2(static_cast<float>(img.width), static_cast<float>(img.height));
    // Half a texel inside the edges so filtering never reads the neighbour.
    s.uvMin = (topLeft + Vec2(0.5f, s.size.y - 0.5f)) * inv;
    s.uvMax = (topLeft + Vec2(s.size.x - 0.5f, 0.5f)) * inv;
    s.border = static_cast<float>(IconSliceBorder(static_cast<Icon>(i), iconSize));
  }
  // The solid square is sampled at its centre only.
  Sprite& white = sprites_[static_cast<size_t>(Icon::White)];
  const Vec2 mid = (white.uvMin + white.uvMax) * 0.5f;
  white.uvMin = white.uvMax = mid;
}

}  // namespace eng
