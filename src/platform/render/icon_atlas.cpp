#include "platform/render/icon_atlas.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/render/shelf_packer.h"

namespace eng {
namespace {

// Every image painted and packed into one sheet: all of the atlas that
// needs no OpenGL.
struct PaintedSheet {
  int iconSize = 0;
  std::size_t images = 0;  // IconLibrary's count when painted
  Bitmap sheet;
  std::vector<Vec2> at;    // each image's top-left corner on the sheet
  std::vector<Vec2> size;  // and its size, in pixels
};

PaintedSheet Paint(int iconSize) {
  const std::vector<IconImage>& defs = IconLibrary::Images();
  PaintedSheet p;
  p.iconSize = iconSize;
  p.images = defs.size();
  std::vector<Bitmap> images;
  images.reserve(defs.size());
  for (const IconImage& def : defs) images.push_back(def.make(iconSize));

  // A sheet 8 icons wide; padding keeps linear filtering from bleeding.
  const int sheetWidth = (iconSize + 2) * 8;
  ShelfPacker packer(sheetWidth, sheetWidth, 2);
  int usedHeight = 0;
  for (const Bitmap& img : images) {
    int x = 0, y = 0;
    if (!packer.Pack(img.width, img.height, x, y)) throw std::runtime_error("icon atlas too small");
    p.at.emplace_back(static_cast<float>(x), static_cast<float>(y));
    p.size.emplace_back(static_cast<float>(img.width), static_cast<float>(img.height));
    usedHeight = std::max(usedHeight, y + img.height + 2);
  }
  p.sheet = Bitmap(sheetWidth, usedHeight);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Bitmap& img = images[i];
    const int ox = static_cast<int>(p.at[i].x), oy = static_cast<int>(p.at[i].y);
    for (int y = 0; y < img.height; ++y)
      std::copy(img.At(0, y), img.At(0, y) + img.width * 4, p.sheet.At(ox, oy + y));
  }
  return p;
}

// A sheet painted ahead for the next atlas; taken under the lock.
std::mutex aheadMutex;
std::optional<PaintedSheet> ahead;

}  // namespace

void IconAtlas::PaintAhead(int iconSize) {
  PaintedSheet painted = Paint(iconSize);
  const std::lock_guard<std::mutex> lock(aheadMutex);
  ahead = std::move(painted);
}

IconAtlas::IconAtlas(int iconSize) {
  const std::vector<IconImage>& defs = IconLibrary::Images();
  std::optional<PaintedSheet> painted;
  {
    const std::lock_guard<std::mutex> lock(aheadMutex);
    // Only a sheet of this size with every image the library has now.
    if (ahead && ahead->iconSize == iconSize && ahead->images == defs.size()) painted = std::move(ahead);
    ahead.reset();
  }
  if (!painted) painted = Paint(iconSize);
  const Bitmap& sheet = painted->sheet;
  texture_ = Texture::FromImage(sheet);
  sprites_.resize(defs.size());

  const Vec2 inv(1.0f / static_cast<float>(sheet.width), 1.0f / static_cast<float>(sheet.height));
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const Vec2 topLeft = painted->at[i];
    Sprite& s = sprites_[i];
    s.texture = &texture_;
    s.size = painted->size[i];
    // Half a texel inside the edges so filtering never reads the neighbour.
    s.uvMin = (topLeft + Vec2(0.5f, s.size.y - 0.5f)) * inv;
    s.uvMax = (topLeft + Vec2(s.size.x - 0.5f, 0.5f)) * inv;
    const auto& border = defs[i].sliceBorder;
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
