#include "platform/render/icon_library.h"

#include <algorithm>
#include <stdexcept>

namespace eng {
namespace {

struct Library {
  std::vector<IconImage> images;
  std::vector<IconSprite> sprites;
};

Library& Lib() {
  static Library lib = [] {
    Library l;
    l.images.push_back(IconImage{"white", [](int size) {
                                   Bitmap img(size, size);
                                   std::fill(img.pixels.begin(), img.pixels.end(), 255);
                                   return img;
                                 },
                                 nullptr});
    l.sprites.push_back(IconSprite{"white", 0, SpriteStyle::Stretch});
    return l;
  }();
  return lib;
}

}  // namespace

int IconLibrary::AddImage(IconImage image) {
  if (image.name.empty() || !image.make) throw std::invalid_argument("an icon image needs a name and a maker");
  if (FindImage(image.name) >= 0) throw std::invalid_argument("icon image \"" + image.name + "\" is already added");
  Lib().images.push_back(std::move(image));
  return static_cast<int>(Lib().images.size()) - 1;
}

void IconLibrary::AddSprite(std::string name, const std::string& image, SpriteStyle style) {
  const int index = FindImage(image);
  if (index < 0) throw std::invalid_argument("sprite \"" + name + "\": no icon image \"" + image + "\"");
  for (const IconSprite& s : Lib().sprites)
    if (s.name == name) throw std::invalid_argument("sprite \"" + name + "\" is already added");
  Lib().sprites.push_back(IconSprite{std::move(name), index, style});
}

const std::vector<IconImage>& IconLibrary::Images() { return Lib().images; }

const std::vector<IconSprite>& IconLibrary::Sprites() { return Lib().sprites; }

int IconLibrary::FindImage(const std::string& name) {
  const auto& images = Lib().images;
  for (std::size_t i = 0; i < images.size(); ++i)
    if (images[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
