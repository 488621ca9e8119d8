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

std::vector<Vec2> OutlineOffsets(float width) {
  std::vector<Vec2> out;
  if (width <= 0.0f) return out;
  const int rings = width > 2.5f ? 2 : 1;
  for (int r = rings; r >= 1; --r) {
    const float radius = width * static_cast<float>(r) / static_cast<float>(rings);
    // Wide rims need more stamps to stay round at the diagonals.
    const int stamps = radius > 2.5f ? 16 : 8;
    for (int k = 0; k < stamps; ++k) {
      const float a = static_cast<float>(k) * 2.0f * kPi / static_cast<float>(stamps);
      out.emplace_back(std::round(radius * std::cos(a)), std::round(radius * std::sin(a)));
    }
  }
  return out;
}

float TextRenderer::BaselineForCenter(float centerY, float size) {
  // Capital height is about 0.73 em in DejaVu Sans; centring that reads
  // better than centring ascender to descender.
  return centerY - 0.36f * size;
}

float TextRenderer::Draw(SpriteBatch& batch, std::string_view text, const Vec2& position, const TextStyle& style) {
  font_.Layout(text, style.size, style.align, layout_);
  SyncAtlas(batch);
  const Vec2 invSize(1.0f / static_cast<float>(atlas_.Width()), 1.0f / static_cast<float>(atlas_.Height()));
  const Vec2 origin(std::round(position.x), std::round(position.y));
  auto emit = [&](const Vec2& offset, const Color& color) {
    for (const GlyphQuad& q : layout_.quads) {
      const Vec2 a = origin + offset + q.min, b = origin + offset + q.max;
      const Vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
      batch.DrawQuad(&atlas_, corners, q.uvMin * invSize, q.uvMax * invSize, color);
    }
  };
  if (style.shadowColor.w > 0.0f) emit(style.shadowOffset, style.shadowColor);
  if (style.outlineColor.w > 0.0f)
    for (const Vec2& offset : OutlineOffsets(style.outlineWidth)) emit(offset, style.outlineColor);
  emit(Vec2(0.0f), style.color);
  return layout_.width;
}

}  // namespace eng
