/*
 * Keeps a list of rims, each keyed by the values that shape its pixels. Draw records an unknown
 * key and returns false, has Bake stamp the texture when the key comes back in a later frame, and
 * from then on draws that texture as one quad. EndFrame has to run once per frame, since its
 * counter is what tells frames apart.
 */
#include "platform/render/baked_outline.h"

#include <algorithm>
#include <cmath>

#include "platform/render/bitmap.h"

namespace eng {

bool BakedOutlines::Draw(SpriteBatch& batch, const Sprite& sprite, Vec2 origin, Vec2 size,
                         const std::vector<Vec2>& offsets, const Color& tint, GLuint framebuffer, int width,
                         int height) {
  if (!sprite.texture || offsets.empty() || size.x <= 0.0f || size.y <= 0.0f) return false;
  // Only the offset within a pixel enters the key, so a rim moved by whole pixels reuses its
  // texture: an origin of 10.25 splits into 10 and 0.25.
  const Vec2 whole(std::floor(origin.x), std::floor(origin.y));
  Key key{sprite.texture, sprite.uvMin, sprite.uvMax, size, origin - whole, offsets, tint};
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) {
    entries_.push_back(Entry{std::move(key), nullptr, Vec2(0.0f), frame_});
    return false;
  }
  Entry& e = *it;
  // False for a second draw within the frame that added the entry, so that one is still left to
  // the caller.
  const bool seenBefore = e.lastFrame < frame_;
  e.lastFrame = frame_;
  if (!e.texture) {
    if (!seenBefore) return false;
    Bake(batch, e, sprite, framebuffer, width, height);
  }
  const Vec2 texSize(static_cast<float>(e.texture->Width()), static_cast<float>(e.texture->Height()));
  // Rows of a drawn texture run bottom-up.
  batch.DrawPremultiplied(Sprite{e.texture.get(), Vec2(0.0f), Vec2(1.0f), texSize, 0.0f}, whole - e.pad, texSize);
  return true;
}

void BakedOutlines::Bake(SpriteBatch& batch, Entry& e, const Sprite& sprite, GLuint framebuffer, int width,
                         int height) {
  float reach = 0.0f;
  for (const Vec2& o : e.key.offsets) reach = std::max({reach, std::fabs(o.x), std::fabs(o.y)});
  // A reach of 2.5 gives a pad of 4; with a fraction of 0.25 and a width of 20 the texture is 29
  // pixels wide.
  const float pad = std::ceil(reach) + 1.0f;
  e.pad = Vec2(pad);
  const int w = static_cast<int>(std::ceil(e.key.fraction.x + e.key.size.x + 2.0f * pad));
  const int h = static_cast<int>(std::ceil(e.key.fraction.y + e.key.size.y + 2.0f * pad));
  e.texture = std::make_unique<Texture>(Texture::FromImage(Bitmap(w, h), false));
  GLuint target = 0;
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture->Id(), 0);
  // The stamps as they would land on screen, the sprite at the same place
  // within its pixel, over nothing: colour times cover, and the cover.
  batch.End();
  batch.Begin(w, h, target);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SpriteParams p;
  p.tint = e.key.tint;
  p.pivot = Vec2(0.0f);
  const Vec2 at = e.key.fraction + e.pad;
  for (const Vec2& o : e.key.offsets) batch.DrawSprite(sprite, at + o, e.key.size, p);
  batch.End();
  glDeleteFramebuffers(1, &target);
  // Reopens the caller's batch on its own target, as it was ended for the bake.
  batch.Begin(width, height, framebuffer);
}

void BakedOutlines::EndFrame() {
  // Sweeps before the counter moves on, so entries drawn in this frame stay.
  std::erase_if(entries_, [&](const Entry& e) { return e.lastFrame < frame_; });
  ++frame_;
}

}  // namespace eng
