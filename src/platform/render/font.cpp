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
float FromFixed(long v) { return static_cast<float>(v) / 64.0f; }
}  // namespace

Font::Font(const std::string& path, int atlasSize) : path_(path), packer_(atlasSize, atlasSize, 1) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType for font '" + path + "'");
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    FT_Done_FreeType(library_);
    throw std::runtime_error("cannot open font '" + path + "': missing or not a font file");
  }
  hasKerning_ = FT_HAS_KERNING(face_);
  atlas_.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
}

Font::~Font() {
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
  if (FT_Load_Glyph(face_, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
    throw std::runtime_error("font '" + path_ + "' cannot render glyph U+" + std::to_string(static_cast<unsigned>(codePoint)));
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bmp = slot->bitmap;
  g.width = static_cast<int>(bmp.width);
  g.height = static_cast<int>(bmp.rows);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.advance = FromFixed(slot->advance.x);
  if (g.width > 0 && g.height > 0) {
    while (!packer_.Pack(g.width, g.height, g.atlasX, g.atlasY)) {
      // Grow downwards: packed glyphs keep their pixel positions.
      const int newHeight = packer_.Height() * 2;
      if (newHeight > kMaxAtlasHeight || g.width > packer_.Width())
        throw std::runtime_error("glyph atlas of font '" + path_ + "' is full");
      packer_.Grow(newHeight);
      atlas_.resize(static_cast<size_t>(packer_.Width()) * static_cast<size_t>(newHeight), 0);
    }
    for (int row = 0; row < g.height; ++row) {
      const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
      std::copy(src, src + g.width,
                atlas_.begin() + static_cast<std::ptrdiff_t>((g.atlasY + row) * packer_.Width() + g.atlasX));
    }
    const bool none = changedFirst_ == changedEnd_;
    changedFirst_ = none ? g.atlasY : std::min(changedFirst_, g.atlasY);
    changedEnd_ = none ? g.atlasY + g.height : std::max(changedEnd_, g.atlasY + g.height);
    ++revision_;
  }
  return glyphs_.emplace(key, g).first->second;
}

std::pair<int, int> Font::TakeChangedRows() {
  const std::pair<int, int> rows{changedFirst_, changedEnd_};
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

void Font::Layout(std::string_view text, float pixelSize, TextAlign align, TextLayout& out) {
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
    const Glyph& g = GetGlyph(cp, size);
    if (previous) penX += Kerning(*previous, g, size);
    if (g.width > 0 && g.height > 0) {
      GlyphQuad q;
      const float x0 = std::round(penX) + static_cast<float>(g.bearingX);
      const float y1 = baseline + static_cast<float>(g.bearingY);
      q.min = Vec2(x0, y1 - static_cast<float>(g.height));
      q.max = Vec2(x0 + static_cast<float>(g.width), y1);
      q.uvMin = Vec2(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY + g.height));
      q.uvMax = Vec2(static_cast<float>(g.atlasX + g.width), static_cast<float>(g.atlasY));
      out.quads.push_back(q);
    }
    penX += g.advance;
    previous = &g;
  }
  lineWidths_.push_back(penX);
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
  return std::max(widest, penX);
}

}  // namespace eng
