/*
 * Rasterises glyphs through FreeType on first use into a shared coverage atlas, caches them, and
 * lays text out into quads. Layout and Measure fetch glyphs through GetGlyph; GetRimGlyph reads a
 * glyph's coverage back from the atlas and bakes its rim from it. Both kinds go through Place,
 * which finds room, grows the atlas and records the changed rows. One FreeType face serves all
 * sizes, so SetSize has to run before a call that depends on the size.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/render/utf8.h"

namespace eng {
namespace {
constexpr int kMaxAtlasHeight = 4096;
// FreeType gives these values in 64ths of a pixel: 96 is 1.5 pixels.
float FromFixed(long v) { return static_cast<float>(v) / 64.0f; }
}  // namespace

Font::Font(const std::string& path, int atlasSize) : path_(path), packer_(atlasSize, atlasSize, 1) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType for font '" + path + "'");
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    // The destructor does not run when the constructor throws, so the library is released by hand.
    FT_Done_FreeType(library_);
    throw std::runtime_error("cannot open font '" + path + "': missing or not a font file");
  }
  hasKerning_ = FT_HAS_KERNING(face_);
  atlas_.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
}

Font::~Font() {
  // The face goes first: FT_Done_FreeType also destroys the faces the library still owns.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

void Font::SetSize(int pixelSize) {
  if (pixelSize == currentSize_) return;
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
  currentSize_ = pixelSize;
}

FontMetrics Font::Metrics(int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  auto it = metrics_.find(pixelSize);
  if (it != metrics_.end()) return it->second;
  SetSize(pixelSize);
  const FT_Size_Metrics& m = face_->size->metrics;
  FontMetrics fm{FromFixed(m.ascender), FromFixed(m.descender), FromFixed(m.height)};
  metrics_.emplace(pixelSize, fm);
  return fm;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  const std::uint64_t key = Key(codePoint, pixelSize);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  SetSize(pixelSize);
  Glyph g;
  g.index = FT_Get_Char_Index(face_, codePoint);
  // The normal render target yields 8-bit grey coverage, one byte a pixel, which is the layout
  // Place copies.
  if (FT_Load_Glyph(face_, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
    throw std::runtime_error("font '" + path_ + "' cannot render glyph U+" + std::to_string(static_cast<unsigned>(codePoint)));
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bmp = slot->bitmap;
  g.width = static_cast<int>(bmp.width);
  g.height = static_cast<int>(bmp.rows);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.advance = FromFixed(slot->advance.x);
  // Blank glyphs such as the space take no atlas room but are still cached for their advance.
  if (g.width > 0 && g.height > 0) Place(g, bmp.buffer, bmp.pitch);
  // References into an unordered_map survive later inserts; Layout and Measure rely on that when
  // they keep the previous glyph while fetching the next.
  return glyphs_.emplace(key, g).first->second;
}

void Font::Place(Glyph& g, const std::uint8_t* pixels, std::ptrdiff_t pitch) {
  // Retries after each doubling. The width never grows, so a glyph wider than the sheet is refused
  // at once instead of after useless growth.
  while (!packer_.Pack(g.width, g.height, g.atlasX, g.atlasY)) {
    // Grow downwards: packed glyphs keep their pixel positions.
    const int newHeight = packer_.Height() * 2;
    if (newHeight > kMaxAtlasHeight || g.width > packer_.Width())
      throw std::runtime_error("glyph atlas of font '" + path_ + "' is full");
    packer_.Grow(newHeight);
    // Rows are stored one after another at a fixed width, so the resize adds blank rows at the end
    // and leaves the old ones in place.
    atlas_.resize(static_cast<size_t>(packer_.Width()) * static_cast<size_t>(newHeight), 0);
  }
  for (int row = 0; row < g.height; ++row) {
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
    std::copy(src, src + g.width,
              atlas_.begin() + static_cast<std::ptrdiff_t>((g.atlasY + row) * packer_.Width() + g.atlasX));
  }
  // Equal bounds mean nothing is recorded, and their old values must not join the new range. After
  // rows 40..52, a glyph at 10..30 widens the range to [10, 52).
  const bool none = changedFirst_ == changedEnd_;
  changedFirst_ = none ? g.atlasY : std::min(changedFirst_, g.atlasY);
  changedEnd_ = none ? g.atlasY + g.height : std::max(changedEnd_, g.atlasY + g.height);
  ++revision_;
}

const Glyph& Font::GetRimGlyph(char32_t codePoint, int pixelSize, float rimWidth) {
  pixelSize = std::max(pixelSize, 1);
  // Rim widths to a sixteenth of a pixel: finer makes the same stamps.
  const auto widthKey = static_cast<std::uint64_t>(std::clamp(std::lround(rimWidth * 16.0f), 0L, 65535L));
  // Size in the top 16 bits, rim width in the next 16, code point in the low 32. A rim of 1.5
  // pixels has the width key 24.
  const std::uint64_t key = (static_cast<std::uint64_t>(std::min(pixelSize, 65535)) << 48) | (widthKey << 32) | codePoint;
  auto it = rimGlyphs_.find(key);
  if (it != rimGlyphs_.end()) return it->second;

  // Besides the metrics, this makes sure the glyph's coverage is in the atlas, where the stamping
  // loop reads it.
  const Glyph base = GetGlyph(codePoint, pixelSize);
  OutlineOffsets(rimWidth, rimOffsets_);
  // The largest offset on either axis, so that no stamp writes outside the enlarged bitmap. A rim
  // of 2 pads by 2: a 10 x 12 glyph becomes 14 x 16, its left edge 2 further left and its top 2
  // higher.
  int pad = 0;
  for (const Vec2& o : rimOffsets_)
    pad = std::max({pad, static_cast<int>(std::abs(o.x)), static_cast<int>(std::abs(o.y))});
  Glyph g = base;
  if (base.width <= 0 || base.height <= 0) return rimGlyphs_.emplace(key, g).first->second;
  g.width = base.width + 2 * pad;
  g.height = base.height + 2 * pad;
  g.bearingX = base.bearingX - pad;
  g.bearingY = base.bearingY + pad;
  // Each stamp lets through (1 - its coverage) of what is under it; the rim
  // covers what none of them lets through. Offsets are y up, rows top-down.
  rimClear_.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 1.0f);
  const int stride = packer_.Width();
  for (const Vec2& o : rimOffsets_) {
    const int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    for (int y = 0; y < base.height; ++y) {
      const std::uint8_t* src = atlas_.data() + static_cast<std::ptrdiff_t>((base.atlasY + y) * stride + base.atlasX);
      // The pad keeps the indices from going negative, and oy is subtracted because a stamp moved
      // up lands on an earlier row. With pad 2 and oy 2, glyph row 0 goes to rim row 0.
      float* dst = rimClear_.data() + static_cast<std::ptrdiff_t>((y + pad - oy) * g.width + pad + ox);
      for (int x = 0; x < base.width; ++x)
        if (src[x]) dst[x] *= 1.0f - static_cast<float>(src[x]) / 255.0f;
    }
  }
  // Baked outside the atlas, because Place may resize atlas_ and so move its storage before
  // copying.
  std::vector<std::uint8_t> pixels(rimClear_.size());
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(std::lround((1.0f - rimClear_[i]) * 255.0f));
  Place(g, pixels.data(), g.width);
  return rimGlyphs_.emplace(key, g).first->second;
}

void OutlineOffsets(float width, std::vector<Vec2>& out) {
  out.clear();
  if (width <= 0.0f) return;
  const int rings = width > 2.5f ? 2 : 1;
  for (int r = rings; r >= 1; --r) {
    // A width of 4 gives two rings: radius 4 with 16 stamps, then radius 2 with 8, 24 offsets in
    // all. They are rounded to whole pixels, so GetRimGlyph can cast them to int without loss.
    const float radius = width * static_cast<float>(r) / static_cast<float>(rings);
    // Wide rims need more stamps to stay round at the diagonals.
    const int stamps = radius > 2.5f ? 16 : 8;
    for (int k = 0; k < stamps; ++k) {
      const float a = static_cast<float>(k) * 2.0f * kPi / static_cast<float>(stamps);
      out.emplace_back(std::round(radius * std::cos(a)), std::round(radius * std::sin(a)));
    }
  }
}

std::pair<int, int> Font::TakeChangedRows() {
  const std::pair<int, int> rows{changedFirst_, changedEnd_};
  // Taking the range empties it, so a second caller would be told that nothing changed.
  changedFirst_ = changedEnd_ = 0;
  return rows;
}

float Font::Kerning(const Glyph& left, const Glyph& right, int pixelSize) {
  if (!hasKerning_ || left.index == 0 || right.index == 0) return 0.0f;
  SetSize(pixelSize);
  FT_Vector k{};
  if (FT_Get_Kerning(face_, left.index, right.index, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
  return FromFixed(k.x);
}

void Font::Layout(std::string_view text, float pixelSize, TextAlign align, TextLayout& out, float rimWidth) {
  out.Clear();
  const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  const FontMetrics fm = Metrics(size);

  // First pass: place glyphs left-aligned, line by line, and note each line's
  // width and where its quads start.
  lineWidths_.clear();
  std::vector<size_t>& lineStarts = lineStarts_;
  lineStarts.clear();
  lineStarts.push_back(0);
  float penX = 0.0f, baseline = 0.0f;
  const Glyph* previous = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = NextCodePoint(text, i);
    if (cp == U'\n') {
      lineWidths_.push_back(penX);
      lineStarts.push_back(out.quads.size());
      penX = 0.0f;
      baseline -= fm.lineHeight;
      previous = nullptr;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) continue;  // other control characters draw nothing
    const Glyph& base = GetGlyph(cp, size);
    // Kerning and advance come from the plain glyph even when rims are drawn, so an outline lines
    // up with its text.
    if (previous) penX += Kerning(*previous, base, size);
    const Glyph& g = rimWidth > 0.0f ? GetRimGlyph(cp, size, rimWidth) : base;
    if (g.width > 0 && g.height > 0) {
      GlyphQuad q;
      // Only the quad is rounded; the pen keeps its fraction, so errors do not add up. Steps of
      // 7.4 put glyphs at 0, 7 and 15.
      const float x0 = std::round(penX) + static_cast<float>(g.bearingX);
      const float y1 = baseline + static_cast<float>(g.bearingY);
      q.min = Vec2(x0, y1 - static_cast<float>(g.height));
      q.max = Vec2(x0 + static_cast<float>(g.width), y1);
      // Atlas rows run downwards while the layout's y runs up, so the bottom corner takes the
      // larger row.
      q.uvMin = Vec2(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY + g.height));
      q.uvMax = Vec2(static_cast<float>(g.atlasX + g.width), static_cast<float>(g.atlasY));
      out.quads.push_back(q);
    }
    penX += base.advance;
    previous = &base;
  }
  lineWidths_.push_back(penX);
  // A closing entry, so that the quads of a line run from its start to the next one, for the last
  // line too.
  lineStarts.push_back(out.quads.size());

  out.lines = static_cast<int>(lineWidths_.size());
  out.height = fm.lineHeight * static_cast<float>(out.lines);
  for (float w : lineWidths_) out.width = std::max(out.width, w);
  if (align == TextAlign::Left) return;
  for (size_t line = 0; line < lineWidths_.size(); ++line) {
    // Whole-pixel shifts keep glyphs sharp.
    const float shift = std::round(align == TextAlign::Center ? -lineWidths_[line] * 0.5f : -lineWidths_[line]);
    for (size_t q = lineStarts[line]; q < lineStarts[line + 1]; ++q) {
      out.quads[q].min.x += shift;
      out.quads[q].max.x += shift;
    }
  }
}

// Follows the pen rules of Layout without building quads; the two must change together or measured
// and drawn widths drift apart. It also rasterises glyphs not seen before, so measuring can change
// the atlas.
float Font::Measure(std::string_view text, float pixelSize) {
  const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  float widest = 0.0f, penX = 0.0f;
  const Glyph* previous = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = NextCodePoint(text, i);
    if (cp == U'\n') {
      widest = std::max(widest, penX);
      penX = 0.0f;
      previous = nullptr;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) continue;
    const Glyph& g = GetGlyph(cp, size);
    if (previous) penX += Kerning(*previous, g, size);
    penX += g.advance;
    previous = &g;
  }
  // The last line has no newline to record it, so its pen position is compared here.
  return std::max(widest, penX);
}

}  // namespace eng
