/*
 * Keeps the program-wide lists of images and sprites in one store that AddImage and AddSprite
 * append to and the lookups read. Entries are not removed or reordered here, so an index handed
 * out stays valid. An image must be added before a sprite that uses it, since the sprite stores
 * the image's index, not its name.
 */
#include "platform/render/icon_library.h"

#include <algorithm>
#include <stdexcept>

namespace eng {
namespace {

struct IconStore {
  std::vector<IconImage> images;
  std::vector<IconSprite> sprites;
};

// Built on the first call, so additions made from other static initialisers work too. The lambda
// fills the lists directly because AddImage would call Icons() again during its own
// initialisation.
IconStore& Icons() {
  static IconStore lib = [] {
    IconStore l;
    l.images.push_back(IconImage{"white", [](int size) {
                                   Bitmap img(size, size);
                                   std::fill(img.pixels.begin(), img.pixels.end(), 255);
                                   return img;
                                 },
                                 nullptr});
    // Index 0 is right because "white" is the first image pushed.
    l.sprites.push_back(IconSprite{"white", 0, SpriteStyle::Stretch});
    return l;
  }();
  return lib;
}

}  // namespace

int IconLibrary::AddImage(IconImage image) {
  if (image.name.empty() || !image.make) throw std::invalid_argument("an icon image needs a name and a maker");
  if (FindImage(image.name) >= 0) throw std::invalid_argument("icon image \"" + image.name + "\" is already added");
  Icons().images.push_back(std::move(image));
  return static_cast<int>(Icons().images.size()) - 1;
}

void IconLibrary::AddSprite(std::string name, const std::string& image, SpriteStyle style) {
  const int index = FindImage(image);
  if (index < 0) throw std::invalid_argument("sprite \"" + name + "\": no icon image \"" + image + "\"");
  for (const IconSprite& s : Icons().sprites)
    if (s.name == name) throw std::invalid_argument("sprite \"" + name + "\" is already added");
  Icons().sprites.push_back(IconSprite{std::move(name), index, style});
}

const std::vector<IconImage>& IconLibrary::Images() { return Icons().images; }

const std::vector<IconSprite>& IconLibrary::Sprites() { return Icons().sprites; }

int IconLibrary::FindImage(const std::string& name) {
  const auto& images = Icons().images;
  for (std::size_t i = 0; i < images.size(); ++i)
    if (images[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
