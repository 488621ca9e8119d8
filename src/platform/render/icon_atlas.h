#pragma once
// Every IconLibrary image rasterised and packed into one texture, so the
// interface draws from a single texture and batches well.

#include <string>
#include <vector>

#include "platform/render/icon_library.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"

namespace eng {

class IconAtlas {
public:
  // Images are rasterised `iconSize` pixels high; 128 stays crisp up to
  // about that size on screen.
  explicit IconAtlas(int iconSize = 128);

  // Paints the images without OpenGL (on a loading thread, say) for the
  // next atlas of this size to upload, so that one only uploads. Unused
  // when the library has gained images since.
  static void PaintAhead(int iconSize = 128);

  // By IconLibrary image index; throws std::out_of_range.
  const Sprite& Get(int image) const { return sprites_.at(static_cast<size_t>(image)); }
  // By image name; throws std::out_of_range naming an unknown one.
  const Sprite& Get(const std::string& image) const;
  const Texture& GetTexture() const { return texture_; }

private:
  Texture texture_;
  std::vector<Sprite> sprites_;
};

}  // namespace eng
