#pragma once
// The 2D layer: screen-space quads in pixels from the bottom-left corner,
// drawn in submission order with alpha blending. Quads sharing a texture go
// out in one draw call; plain rectangles need no texture and never break a
// batch.
//
//   batch.Begin(width, height);
//   batch.DrawRect({10, 10}, {200, 40}, Color(0.1f, 0.1f, 0.2f, 0.5f));
//   batch.DrawSprite(icons.Get("coin"), {60, 900}, {64, 64});
//   text.Draw(batch, "120", {100, 880}, 40, Color(1.0f));
//   batch.End();

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace eng {

// A picture inside a texture. uvMin belongs to the bottom-left corner,
// uvMax to the top-right one (texture row 0 is the image's top row, so a
// whole image is uvMin (0, 1), uvMax (1, 0)).
struct Sprite {
  const Texture* texture = nullptr;
  Vec2 uvMin{0.0f, 1.0f};
  Vec2 uvMax{1.0f, 0.0f};
  Vec2 size{0.0f};      // natural size in pixels
  float border = 0.0f;  // nine-slice corner size in source pixels
};

// The whole of a texture (a PNG loaded with Texture::FromPng, say) as a
// sprite of its natural size.
inline Sprite SpriteOf(const Texture& texture, float border = 0.0f) {
  return Sprite{&texture, Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f),
                Vec2(static_cast<float>(texture.Width()), static_cast<float>(texture.Height())), border};
}

// How much of a sprite is shown, with the origins the UI's images use:
// Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left (where the wedge starts).
enum class SpriteFill { None, Horizontal, Vertical, Radial360 };

struct SpriteParams {
  Color tint{1.0f};
  float rotation = 0.0f;  // degrees, counter-clockwise about the pivot
  Vec2 pivot{0.5f};       // 0..1 in the rectangle; `position` is where the pivot goes
  SpriteFill fill = SpriteFill::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills only
};

class SpriteBatch {
public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Starts a layer over the given framebuffer (0: the window).
  void Begin(int width, int height, GLuint framebuffer = 0);
  // Solid rectangle from its bottom-left corner.
  void DrawRect(const Vec2& min, const Vec2& size, const Color& color);
  // A sprite scaled to `size` around its pivot, placed at `position`.
  void DrawSprite(const Sprite& sprite, const Vec2& position, const Vec2& size, const SpriteParams& params = {});
  // Stretches the middle and keeps the corners (sprite.border) unscaled;
  // cornerScale resizes the corners on screen.
  void DrawNineSlice(const Sprite& sprite, const Vec2& min, const Vec2& size, const Color& tint,
                     float cornerScale = 1.0f);
  // One quad with explicit corners (bl, br, tr, tl) and texture coordinates
  // of the bottom-left and top-right corners; texture may be null.
  void DrawQuad(const Texture* texture, const Vec2 corners[4], const Vec2& uvMin, const Vec2& uvMax,
                const Color& tint);
  // A sprite whose texture holds colour already multiplied by its cover (a
  // picture drawn into a texture over nothing), placed from its bottom-left
  // corner; a call of its own.
  void DrawPremultiplied(const Sprite& sprite, const Vec2& min, const Vec2& size);
  // Sends what is queued; needed only when the caller changes GL state between quads.
  void Flush();
  void End();

  int DrawCalls() const { return drawCalls_; }

private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec2 local;        // 0..1 across the uncropped quad, for radial fill
    // x: radial amount (>= 1: none), y: 1 textured / 0 plain,
    // z: where the wedge starts in turns clockwise from twelve o'clock, w: +1 clockwise, -1 not.
    Vec4 fill;
    std::uint8_t color[4];
  };

  void Push(const Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Vec2 local[4], const Color& tint,
            const Vec4& fill);

  Shader shader_;
  GLint projection_ = -1, sampler_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t capacity_ = 0;  // quads the GPU buffers hold
  std::vector<Vertex> vertices_;
  const Texture* currentTexture_ = nullptr;
  bool active_ = false;
  int drawCalls_ = 0;
};

}  // namespace eng
