#include "platform/render/text.h"

#include <cmath>

namespace eng {

TextRenderer::TextRenderer(const std::string& fontPath)
    : font_(fontPath),
      atlas_(Texture::FromCoverage(font_.AtlasWidth(), font_.AtlasHeight(), font_.AtlasPixels().data())),
      uploadedRevision_(font_.AtlasRevision()) {
  font_.TakeChangedRows();  // all of it is up already
}

void TextRenderer::SyncAtlas(SpriteBatch& batch) {
  if (font_.AtlasRevision() == uploadedRevision_) return;
  // Glyphs only ever join the atlas, so quads already queued stay right,
  // unless it grew: that moves every texture coordinate, send them first.
  if (font_.AtlasHeight() != atlas_.Height()) batch.Flush();
  const auto [first, end] = font_.TakeChangedRows();
  atlas_.UpdateCoverageRows(font_.AtlasWidth(), font_.AtlasHeight(), font_.AtlasPixels().data(), first, end);
  uploadedRevision_ = font_.AtlasRevision();
}

float TextRenderer::BaselineForCenter(float centerY, float size) {
  // Capital height is about 0.73 em in DejaVu Sans; centring that reads
  // better than centring ascender to descender.
  return centerY - 0.36f * size;
}

float TextRenderer::Draw(SpriteBatch& batch, std::string_view text, const Vec2& position, const TextStyle& style) {
  font_.Layout(text, style.size, style.align, layout_);
  const bool outlined = style.outlineColor.w > 0.0f && style.outlineWidth > 0.0f;
  if (outlined) font_.Layout(text, style.size, style.align, rims_, style.outlineWidth);
  SyncAtlas(batch);
  const Vec2 invSize(1.0f / static_cast<float>(atlas_.Width()), 1.0f / static_cast<float>(atlas_.Height()));
  const Vec2 origin(std::round(position.x), std::round(position.y));
  auto emit = [&](const Vec2& offset, const Color& color, const TextLayout& layout) {
    for (const GlyphQuad& q : layout.quads) {
      const Vec2 a = origin + offset + q.min, b = origin + offset + q.max;
      const Vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
      batch.DrawQuad(&atlas_, corners, q.uvMin * invSize, q.uvMax * invSize, color);
    }
  };
  if (style.shadowColor.w > 0.0f) emit(style.shadowOffset, style.shadowColor, layout_);
  // The rim baked per glyph: one quad instead of a stamp per offset, which
  // the software rasteriser pays for pixel by pixel.
  if (outlined) emit(Vec2(0.0f), style.outlineColor, rims_);
  emit(Vec2(0.0f), style.color, layout_);
  return layout_.width;
}

}  // namespace eng
