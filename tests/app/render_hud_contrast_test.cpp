// The HUD reads on every look: each label on screen at a level's start
// stands out from what lies right around its glyphs (its outline, its
// backing or the world behind) by at least 4.5:1, on all thirty levels.
// One frame per level at phone size; with TRACKLAYER_SCENE_PNG_DIR set the
// frames are kept there as hud_NN.png.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "render_scene_gl.h"
#include "session/level_manager.h"

using namespace eng;

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kReach = 2;  // pixels out from the glyphs that count as behind them

// Relative luminance of an sRGB colour, as contrast ratios are defined.
float Luminance(const std::uint8_t* p) {
  auto lin = [](std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(p[0]) + 0.7152f * lin(p[1]) + 0.0722f * lin(p[2]);
}
float Luminance(const Color& c) {
  const std::uint8_t p[3] = {static_cast<std::uint8_t>(std::lround(math::Clamp01(c.x) * 255)),
                             static_cast<std::uint8_t>(std::lround(math::Clamp01(c.y) * 255)),
                             static_cast<std::uint8_t>(std::lround(math::Clamp01(c.z) * 255))};
  return Luminance(p);
}
float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct Measured {
  int glyphPixels = 0;
  float ratio = 0.0f;
};

// Glyph pixels are those that change when the labels' fill alone is
// drawn in another colour (outlines and backings stay as they are). What is
// behind them is the ring of unchanged pixels one and two pixels out from
// the glyphs; the ring's lighter or darker quarter, whichever is nearer the
// glyphs, stands for it, so a rim that covers only part of the way round
// does not pass.
Measured Contrast(const Bitmap& with, const Bitmap& recoloured, const Text& text) {
  const auto corners = text.GetRectTransform()->GetWorldCorners();
  // The label's own rect: a neighbour's glyphs just outside it are not its own.
  const int x0 = std::max(0, static_cast<int>(corners[0].x)), x1 = std::min(with.width, static_cast<int>(corners[2].x));
  const int y0 = std::max(0, with.height - static_cast<int>(corners[2].y));
  const int y1 = std::min(with.height, with.height - static_cast<int>(corners[0].y));
  const Color c = text.EffectiveColor();
  const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
  std::vector<char> glyph(static_cast<size_t>(w * h), 0);
  Measured m;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* a = with.At(x0 + x, y0 + y);
      const std::uint8_t* b = recoloured.At(x0 + x, y0 + y);
      int diff = 0;
      for (int k = 0; k < 3; ++k) diff += std::abs(a[k] - b[k]);
      if (diff > 24) glyph[static_cast<size_t>(y * w + x)] = 1;
      if (diff > 120) ++m.glyphPixels;
    }
  std::vector<float> ring;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (glyph[static_cast<size_t>(y * w + x)]) continue;
      bool close = false;
      for (int dy = -kReach; dy <= kReach && !close; ++dy)
        for (int dx = -kReach; dx <= kReach && !close; ++dx) {
          const int nx = x + dx, ny = y + dy;
          close = nx >= 0 && ny >= 0 && nx < w && ny < h && glyph[static_cast<size_t>(ny * w + nx)];
        }
      if (close) ring.push_back(Luminance(with.At(x0 + x, y0 + y)));
    }
  if (ring.empty()) return m;
  std::sort(ring.begin(), ring.end());
  const float glyphLum = Luminance(c);
  const bool lightGlyphs = glyphLum > ring[ring.size() / 2];
  const float behind = lightGlyphs ? ring[ring.size() * 3 / 4] : ring[ring.size() / 4];
  m.ratio = Ratio(glyphLum, behind);
  return m;
}

// One test per shipped level, so they run side by side.
class RenderHudContrast : public SceneGlTest, public testing::WithParamInterface<int> {};

}  // namespace

TEST_P(RenderHudContrast, EveryLabelStandsOutOnEveryLevel) {
  if (IsSkipped()) return;
  RenderTarget target(kW, kH);
  {
    const int level = GetParam();
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.screenWidth = kW;
    options.screenHeight = kH;
    options.level = level;
    app::GameHost host(options);
    Scene& scene = host.GetScene();
    HeadlessLoop(scene).Run(3);
    SceneRenderer renderer(scene);
    renderer.Render(kW, kH, target.Framebuffer());
    const Bitmap with = target.Read();
    char name[32];
    std::snprintf(name, sizeof name, "hud_%02d.png", level);
    if (const std::string path = PicturePath(name); !path.empty()) WritePng(path, with);

    // The same frame with every label's fill in another colour, to find the glyphs.
    std::vector<std::pair<Text*, Color>> shown;
    for (Text* text : scene.Find("Canvas")->GetComponentsInChildren<Text>(false)) {
      if (text->GetText().empty() || text->EffectiveColor().w < 0.5f) continue;
      shown.emplace_back(text, text->GetColor());
      const Color fill = text->GetColor();
      text->SetColor(Luminance(fill) > 0.3f ? Color(0.0f, 0.0f, 1.0f, fill.w) : Color(1.0f, 0.0f, 1.0f, fill.w));
    }
    renderer.Render(kW, kH, target.Framebuffer());
    const Bitmap recoloured = target.Read();
    for (auto& [text, color] : shown) text->SetColor(color);

    ASSERT_GE(shown.size(), 5u);
    for (auto& [text, color] : shown) {
      SCOPED_TRACE(text->GetGameObject().GetTransform().Parent()->GetGameObject().Name() + "/" +
                   text->GetGameObject().Name() + " \"" + text->GetText() + "\"");
      const Measured m = Contrast(with, recoloured, *text);
      if (m.glyphPixels < 8) continue;  // scaled away or off screen
      EXPECT_GE(m.ratio, 4.5f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RenderHudContrast, testing::Range(1, 31),
                         [](const testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });
