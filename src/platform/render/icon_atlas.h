#pragma once
// Every procedural icon packed into one texture, so the interface draws
// from a single texture and batches well.

#include <array>

#include "art/icons.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"

namespace eng {

class IconAtlas {
public:
  // Icons are rasterised `iconSize` pixels high; 128 stays crisp up to
  // about that size on screen.
  explicit IconAtlas(int iconSize = 128);

  const Sprite& Get(Icon icon) const { return sprites_[static_cast<size_t>(icon)]; }
  const Texture& GetTexture() const { return texture_; }

private:
  Texture texture_;
  std::array<Sprite, kIconCount> sprites_;
};

}  // namespace eng
