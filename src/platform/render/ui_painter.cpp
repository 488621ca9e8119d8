/*
 * Turns UI images and texts into quads in one sprite batch, between Begin and End. Draw projects
 * the element's rect to pixels, drops it if it has no size or lies behind the camera, then hands
 * the placement to the image or text path. Images resolve their sprite by name through a cache
 * that also remembers failures. Sizes given in rect units, such as outlines and fonts, are
 * multiplied by the placement's scale, so they follow the canvas.
 */
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace eng {
namespace {

SpriteFill ToSpriteFill(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal: return SpriteFill::Horizontal;
    case FillMethod::Vertical: return SpriteFill::Vertical;
    case FillMethod::Radial360: return SpriteFill::Radial360;
    case FillMethod::None: break;
  }
  return SpriteFill::None;
}

float Luminance(const Color& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

}  // namespace

// white_ reads from icons_, so icons_ must stay declared before it: members are built in
// declaration order.
UiPainter::UiPainter() : regular_(kDefaultFontPath), bold_(kDefaultBoldFontPath), white_(icons_.Get("white")) {
  for (const IconSprite& s : IconLibrary::Sprites()) named_[s.name] = SpriteRef{&icons_.Get(s.image), s.style};
}

UiPainter::SpriteRef UiPainter::Lookup(const std::string& name) {
  if (name.empty()) return {};
  // Icon names are tried first, so a PNG of the same name is not looked for.
  if (auto it = named_.find(name); it != named_.end()) return it->second;
  if (auto it = pngSprites_.find(name); it != pngSprites_.end()) return SpriteRef{&it->second, SpriteStyle::Stretch};
  if (pngTextures_.count(name)) return {};  // looked for before and not there
  const std::string path = AssetPath("ui/" + name + ".png");
  std::unique_ptr<Texture> texture;
  if (std::filesystem::exists(path)) {
    try {
      texture = std::make_unique<Texture>(Texture::FromPng(path));
    } catch (const std::exception& e) {
      // A file that fails to load is treated like a missing one: the null texture stored below
      // stops further tries, so the message is logged once per name.
      log::Info(std::string("UI sprite \"") + name + "\": " + e.what());
    }
  } else {
    log::Info("UI sprite \"" + name + "\" is neither an icon nor " + path + "; drawn as a rectangle");
  }
  Texture* raw = texture.get();
  pngTextures_.emplace(name, std::move(texture));
  if (!raw) return {};
  // The returned pointer stays good as more sprites load, because unordered_map does not move its
  // elements when it rehashes.
  Sprite& s = pngSprites_.emplace(name, SpriteOf(*raw)).first->second;
  return SpriteRef{&s, SpriteStyle::Stretch};
}

void UiPainter::Begin(int width, int height, GLuint framebuffer) {
  width_ = width;
  height_ = height;
  // Kept, with the size, because drawing a baked outline needs to be told the current target.
  framebuffer_ = framebuffer;
  elements_ = 0;
  batch_.Begin(width, height, framebuffer);
}

void UiPainter::End() {
  batch_.End();
  outlines_.EndFrame();
}

bool UiPainter::Place(const RectTransform& rt, const Mat4* worldToScreen, Placement& out) {
  const Vec3 scale = rt.GetTransform().LossyScale();
  // LossyScale covers the parents too, so a parent shrunk to nothing hides its children here.
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;  // scaled to nothing
  const std::array<Vec3, 4> corners = rt.GetWorldCorners();  // bl, tl, tr, br
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3& c = corners[static_cast<size_t>(i)];
    if (!worldToScreen) {
      p[i] = Vec2(c);
      continue;
    }
    const Vec4 q = *worldToScreen * Vec4(c, 1.0f);
    // One corner behind the camera drops the whole element: dividing by a w near or below zero
    // would throw the point far off or mirror it.
    if (q.w <= 1e-4f) return false;  // behind the camera
    p[i] = Vec2(q) / q.w;
  }
  // Three corners define the placement and the top right is not used, so under perspective the
  // element is drawn as a parallelogram.
  out.origin = p[0];
  out.yAxis = p[1] - p[0];
  out.xAxis = p[3] - p[0];
  out.size = Vec2(glm::length(out.xAxis), glm::length(out.yAxis));
  out.rotation = out.size.x > 0.0f ? std::atan2(out.xAxis.y, out.xAxis.x) * kRad2Deg : 0.0f;
  out.axisAligned = std::fabs(out.xAxis.y) < 0.01f && std::fabs(out.yAxis.x) < 0.01f && out.xAxis.x >= 0.0f &&
                    out.yAxis.y >= 0.0f;
  const float rectHeight = rt.Rect().size.y;
  // A rect 50 units high that covers 100 pixels gives 2. A rect with no height falls back to the
  // transform's own scale.
  out.scale = rectHeight > 1e-4f ? out.size.y / rectHeight : std::fabs(scale.y);
  return true;
}

void UiPainter::Draw(const UiDrawItem& item, const Mat4* worldToScreen) {
  const Graphic* g = item.graphic;
  const RectTransform* rt = g ? g->GetRectTransform() : nullptr;
  if (!rt) return;
  Placement at;
  if (!Place(*rt, worldToScreen, at)) return;
  // Other kinds of graphic match neither cast and draw nothing.
  if (const auto* image = dynamic_cast<const Image*>(g))
    DrawImage(*image, at);
  else if (const auto* text = dynamic_cast<const Text*>(g))
    DrawText(*text, at);
}

void UiPainter::DrawSliced(const SpriteRef& s, Vec2 min, Vec2 size, const Color& color, float unitScale) {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  if (s.style == SpriteStyle::Pill) {
    // Corners as large as they can be: the ends stay half circles at any length.
    batch_.DrawNineSlice(*s.sprite, min, size, color, 1e4f);
    return;
  }
  const float corner = 1.4f * unitScale;
  if (s.style == SpriteStyle::Card) {
    // A darker lip under the card gives the button its thickness.
    const float lip = 10.0f * unitScale;
    // The same shape, shifted down and at 68% brightness, goes first so that the card covers all
    // but its lower edge. Alpha is kept, so the lip fades with the card.
    batch_.DrawNineSlice(*s.sprite, min - Vec2(0.0f, lip), size, Color(Vec3(color) * 0.68f, color.w), corner);
  }
  batch_.DrawNineSlice(*s.sprite, min, size, color, corner);
}

void UiPainter::DrawImage(const Image& image, const Placement& at) {
  const Color color = image.EffectiveColor();
  if (color.w <= 0.002f || at.size.x <= 0.0f || at.size.y <= 0.0f) return;
  const SpriteRef s = Lookup(image.Sprite());
  Vec2 origin = at.origin, size = at.size;
  if (image.PreserveAspect() && s.sprite && s.sprite->size.x > 0.0f && s.sprite->size.y > 0.0f && at.axisAligned) {
    const float aspect = s.sprite->size.x / s.sprite->size.y;
    // The rect is wider than the sprite, so the width gives way: a square sprite in 200 x 50
    // becomes 50 x 50, moved right by 75 to stay centred.
    if (size.x / size.y > aspect) {
      const float w = size.y * aspect;
      origin.x += (size.x - w) * 0.5f;
      size.x = w;
    } else {
      const float h = size.x / aspect;
      origin.y += (size.y - h) * 0.5f;
      size.y = h;
    }
  }
  const FillMethod fill = image.GetFillMethod();
  const float amount = image.FillAmount();
  if (fill != FillMethod::None && amount <= 0.0f) return;
  ++elements_;
  // Stretchy sprites are filled by shortening them, so a filling pill keeps round ends.
  if (s.sprite && s.style != SpriteStyle::Stretch && at.axisAligned && fill != FillMethod::Radial360) {
    if (fill == FillMethod::Horizontal) {
      const float w = size.x * amount;
      // Origin 1 keeps the far edge fixed: a width of 200 at amount 0.25 leaves 50, moved right by
      // 150.
      if (image.FillOrigin() == 1) origin.x += size.x - w;
      size.x = w;
    } else if (fill == FillMethod::Vertical) {
      const float h = size.y * amount;
      if (image.FillOrigin() == 1) origin.y += size.y - h;
      size.y = h;
    }
    DrawSliced(s, origin, size, color, at.scale);
    return;
  }
  SpriteParams p;
  p.rotation = at.rotation;
  p.pivot = Vec2(0.0f);
  p.fill = ToSpriteFill(fill);
  p.fillAmount = amount;
  p.fillOrigin = image.FillOrigin();
  p.fillClockwise = image.FillClockwise();
  // Without a sprite the white one stands in, so plain rectangles still get rotation, fill and
  // outline.
  const Sprite& sprite = s.sprite ? *s.sprite : white_;
  if (image.OutlineColor().w > 0.0f && image.OutlineWidth() > 0.0f) {
    // The sprite's own shape, stamped dark all round under it.
    p.tint = image.OutlineColor();
    p.tint.w *= color.w;
    OutlineOffsets(std::max(1.0f, image.OutlineWidth() * at.scale), outlineOffsets_);
    // The baked outline takes no rotation or fill, so it is tried only without them. If it
    // declines, the sprite is stamped once per offset.
    const bool baked = p.rotation == 0.0f && p.fill == SpriteFill::None &&
                       outlines_.Draw(batch_, sprite, origin, size, outlineOffsets_, p.tint, framebuffer_, width_, height_);
    if (!baked)
      for (const Vec2& offset : outlineOffsets_) batch_.DrawSprite(sprite, origin + offset, size, p);
  }
  p.tint = color;
  batch_.DrawSprite(sprite, origin, size, p);
}

void UiPainter::DrawText(const Text& text, const Placement& at) {
  const std::string& str = text.GetText();
  const Color color = text.EffectiveColor();
  if (str.empty() || color.w <= 0.002f) return;
  TextRenderer& tr = text.Bold() ? bold_ : regular_;
  float size = text.FontSize() * at.scale;
  if (size < 1.0f) return;
  // Too wide for its rect: shrink (to a point) rather than spill over the panel.
  const float width = tr.Measure(str, size);
  // Text 300 wide in a rect of 200 shrinks to two thirds. At 500 wide the ratio of 0.4 is held at
  // 0.6, so it still spills over.
  if (at.size.x > 1.0f && width > at.size.x) size *= std::max(0.6f, at.size.x / width);
  const int lines = 1 + static_cast<int>(std::count(str.begin(), str.end(), '\n'));
  // Measured after the shrink, so that the lines are spaced for the size really drawn.
  const float lineHeight = tr.GetFont().Metrics(static_cast<int>(std::lround(size))).lineHeight;
  const Vec2 f = text.AlignmentFraction();
  const TextAlign align = f.x < 0.25f ? TextAlign::Left : (f.x > 0.75f ? TextAlign::Right : TextAlign::Center);
  const float blockHeight = lineHeight * static_cast<float>(lines);
  // y runs upward. With f.y = 0.5, a block of 40 in a rect of 100 has its top at 70 and its bottom
  // at 30; f.y = 1 puts the top on the rect's upper edge.
  const float top = at.origin.y + blockHeight + f.y * (at.size.y - blockHeight);
  const Vec2 pen(at.origin.x + f.x * at.size.x, tr.BaselineForCenter(top - lineHeight * 0.5f, size));
  TextStyle style;
  style.size = size;
  style.color = color;
  style.align = align;
  // Light labels over a bright world get a soft drop shadow to stay readable.
  if (Luminance(color) > 0.7f) {
    style.shadowColor = Color(0.05f, 0.07f, 0.12f, 0.45f * color.w);
    // The offset grows with the text, 3 pixels down at size 40, and is at least one pixel.
    style.shadowOffset = Vec2(0.0f, -std::max(1.0f, std::round(size * 0.07f)));
  }
  if (text.OutlineColor().w > 0.0f && text.OutlineWidth() > 0.0f) {
    style.outlineColor = text.OutlineColor();
    // The outline fades with the text instead of staying behind as a dark shape.
    style.outlineColor.w *= color.w;
    style.outlineWidth = std::max(1.0f, text.OutlineWidth() * at.scale);
  }
  tr.Draw(batch_, str, pen, style);
  ++elements_;
}

}  // namespace eng
