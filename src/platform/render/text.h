#pragma once
// Text on the 2D layer: a Font with its glyph atlas on the GPU, drawn
// through a SpriteBatch. Positions are pixels from the bottom-left; the
// y coordinate is the baseline of the first line.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"

namespace eng {

struct TextStyle {
  float size = 32.0f;  // pixels
  Color color{1.0f};
  TextAlign align = TextAlign::Left;
  // A soft drop shadow keeps white labels readable over bright terrain;
  // alpha 0 turns it off.
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vec2 shadowOffset{2.0f, -2.0f};
  // A rim of `outlineWidth` pixels all round the glyphs, under the fill;
  // alpha 0 turns it off.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 0.0f;
};

class TextRenderer {
public:
  // Throws std::runtime_error when the font cannot be opened.
  explicit TextRenderer(const std::string& fontPath = kDefaultFontPath);

  Font& GetFont() { return font_; }
  // Returns the width of the widest line, for placing what follows.
  float Draw(SpriteBatch& batch, std::string_view text, const Vec2& position, const TextStyle& style);
  float Measure(std::string_view text, float size) { return font_.Measure(text, size); }
  // The baseline that centres a line of capitals and digits on `centerY`.
  float BaselineForCenter(float centerY, float size);

private:
  void SyncAtlas(SpriteBatch& batch);

  Font font_;
  Texture atlas_;
  std::uint32_t uploadedRevision_ = 0;
  TextLayout layout_;  // reused between calls
  TextLayout rims_;    // the same, for outlines
};

}  // namespace eng
