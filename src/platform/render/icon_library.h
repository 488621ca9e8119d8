#pragma once
// The interface images a game rasterises itself (no image files) and the
// sprite names its UI data uses for them. The engine brings "white", a solid
// square that plain rectangles draw with; the game adds its own at start-up,
// before the first UiPainter is made. Images are packed into one IconAtlas
// in the order they were added.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/bitmap.h"

namespace eng {

// How the UI stretches a sprite over an element: scaled whole; nine-sliced
// (corners kept); a pill whose round ends stay round; a card, nine-sliced
// over a darker lip.
enum class SpriteStyle { Stretch, Sliced, Pill, Card };

struct IconImage {
  std::string name;
  std::function<Bitmap(int size)> make;        // `size` pixels high
  std::function<int(int size)> sliceBorder;    // corner kept when sliced; null: 0
};

struct IconSprite {
  std::string name;
  int image = 0;  // index into Images()
  SpriteStyle style = SpriteStyle::Stretch;
};

class IconLibrary {
public:
  // Throw std::invalid_argument for a name taken or an unknown image.
  static int AddImage(IconImage image);
  static void AddSprite(std::string name, const std::string& image, SpriteStyle style = SpriteStyle::Stretch);

  static const std::vector<IconImage>& Images();
  static const std::vector<IconSprite>& Sprites();
  // The image's index, or -1.
  static int FindImage(const std::string& name);
};

}  // namespace eng
