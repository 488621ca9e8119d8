#pragma once
// An outlined image's rim, stamped once into a texture of its own and then
// drawn as one quad. The rim is the sprite stamped in the outline's colour at
// every offset round it, each stamp blended over the last: two dozen layers
// of blended pixels a frame, which the software rasteriser pays for one by
// one. Stamped into a cleared texture the same way, the layers make one
// premultiplied picture that lands on the screen as they would have.
//
// A rim is baked once it is seen two frames running with the same sprite,
// size, place within a pixel, offsets and colour; a rim that changes every
// frame (a pulsing icon) keeps being stamped, as before.

#include <memory>
#include <vector>

#include "platform/render/sprite_batch.h"

namespace eng {

class BakedOutlines {
public:
  // Draws the rim of `sprite` placed at `origin` with `size` (pixels, from
  // the bottom-left) stamped at `offsets` in `tint`, from its baked texture;
  // false when it is not baked (yet), so the caller stamps it. The batch is
  // drawing into `framebuffer` of width x height, and goes on doing so.
  bool Draw(SpriteBatch& batch, const Sprite& sprite, Vec2 origin, Vec2 size, const std::vector<Vec2>& offsets,
            const Color& tint, GLuint framebuffer, int width, int height);
  // Forgets rims not drawn since the last call.
  void EndFrame();

private:
  struct Key {
    const Texture* texture = nullptr;
    Vec2 uvMin{0.0f}, uvMax{0.0f}, size{0.0f}, fraction{0.0f};
    std::vector<Vec2> offsets;
    Color tint{0.0f};
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::unique_ptr<Texture> texture;  // null until seen a second frame
    Vec2 pad{0.0f};                    // from the texture's corner to the sprite's pixel
    std::uint64_t lastFrame = 0;
  };
  void Bake(SpriteBatch& batch, Entry& e, const Sprite& sprite, GLuint framebuffer, int width, int height);

  std::vector<Entry> entries_;
  std::uint64_t frame_ = 1;
};

}  // namespace eng
