#include "platform/render/icon_atlas.h"

#include <stdexcept>
#include <vector>

#include "platform/render/shelf_packer.h"

namespace eng {

IconAtlas::IconAtlas(int iconSize) {
  const std::vector<IconImage>& defs = IconLibrary::Images();
  const int count = static_cast<int>(defs.size());
  std::vector<Bitmap> images;
  images.reserve(defs.size());
  for (const IconImage& def : defs) images.push_back(def.make(iconSize));

  // A sheet 8 icons wide; padding keeps linear filtering from bleeding.
  const int sheetWidth = (iconSize + 2) * 8;
  ShelfPacker packer(sheetWidth, sheetWidth, 2);
  std::vector<Vec2> at(defs.size());
  int usedHeight = 0;
  for (int i = 0; i < count; ++i) {
    int x = 0, y = 0;
    if (!packer.Pack(images[static_cast<size_t>(i)].width, images[static_cast<size_t>(i)].height, x, y))
      throw std::runtime_error("icon atlas too small");
    at[static_cast<size_t>(i)] = Vec2(static_cast<float>(x), static_cast<float>(y));
    usedHeight = std::max(usedHeight, y + images[static_cast<size_t>(i)].height + 2);
  }
  Bitmap sheet(sheetWidth, usedHeight);
  for (int i = 0; i < count; ++i) {
    const Bitmap& img = images[static_cast<size_t>(i)];
    const int ox = static_cast<int>(at[static_cast<size_t>(i)].x), oy = static_cast<int>(at[static_cast<size_t>(i)].y);
    for (int y = 0; y < img.height; ++y)
      std::copy(img.At(0, y), img.At(0, y) + img.width * 4, sheet.At(ox, oy + y));
  }
  texture_ = Texture::FromImage(sheet);
  sprites_.resize(defs.size());

  const Vec2 inv(1.0f / static_cast<float>(sheet.width), 1.0f / static_cast<float>(sheet.height));
  for (int i = 0; i < count; ++i) {
    const Bitmap& img = images[static_cast<size_t>(i)];
    const Vec2 topLeft = at[static_cast<size_t>(i)];
    Sprite& s = sprites_[static_cast<size_t>(i)];
    s.texture = &texture_;
    s.size = Vec2(static_cast<float>(img.width), static_cast<float>(img.height));
    // Half a texel inside the edges so filtering never reads the neighbour.
    s.uvMin = (topLeft + Vec2(0.5f, s.size.y - 0.5f)) * inv;
    s.uvMax = (topLeft + Vec2(s.size.x - 0.5f, 0.5f)) * inv;
    const auto& border = defs[static_cast<size_t>(i)].sliceBorder;
    s.border = static_cast<float>(border ? border(iconSize) : 0);
  }
  // The solid square is sampled at its centre only.
  Sprite& white = sprites_[static_cast<size_t>(IconLibrary::FindImage("white"))];
  const Vec2 mid = (white.uvMin + white.uvMax) * 0.5f;
  white.uvMin = white.uvMax = mid;
}

const Sprite& IconAtlas::Get(const std::string& image) const {
  const int index = IconLibrary::FindImage(image);
  if (index < 0 || index >= static_cast<int>(sprites_.size())) throw std::out_of_range("no icon image \"" + image + "\"");
  return sprites_[static_cast<size_t>(index)];
}

}  // namespace eng
