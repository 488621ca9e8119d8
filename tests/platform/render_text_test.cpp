#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/render/font.h"
#include "platform/render/utf8.h"

using namespace eng;

TEST(RenderUtf8, DecodesValidAndReplacesBrokenSequences) {
  const struct {
    std::string text;
    std::u32string expected;
  } cases[] = {
      {"Ab", U"Ab"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},              // é, two bytes
      {"\xE2\x82\xAC 5", U"\u20AC 5"},                       // €, three bytes
      {"\xF0\x9F\x98\x80", U"\U0001F600"},                    // four bytes
      {"a\xFF" "b", U"a\uFFFDb"},                            // invalid lead byte
      {"\xC3", U"\uFFFD"},                                   // truncated at the end
      {"\xE2\x82x", U"\uFFFD\uFFFDx"},                       // continuation missing: each byte replaced
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                         // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},               // surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

class RenderFont : public ::testing::Test {
protected:
  Font font{kDefaultFontPath};
};

TEST_F(RenderFont, MeasureAddsAdvancesAndTakesTheWidestLine) {
  const float a = font.Measure("A", 32), b = font.Measure("B", 32);
  EXPECT_GT(a, 10.0f);
  EXPECT_LT(a, 32.0f);
  EXPECT_NEAR(font.Measure("AB", 32), a + b + font.Kerning(font.GetGlyph('A', 32), font.GetGlyph('B', 32), 32), 1e-3f);
  EXPECT_NEAR(font.Measure("AB\nA", 32), font.Measure("AB", 32), 1e-3f);
  EXPECT_NEAR(font.Measure("iiii", 64), 2.0f * font.Measure("iiii", 32), 2.0f);  // scales with size
  EXPECT_EQ(font.Measure("", 32), 0.0f);
  // Latin-1 and common symbols have real glyphs, not the missing-glyph box.
  for (char32_t cp : {U'\u00E9', U'\u00DF', U'\u00D7', U'\u20AC', U'\u2713', U'\u00A9'})
    EXPECT_NE(font.GetGlyph(cp, 24).index, 0u) << static_cast<unsigned>(cp);
}

TEST_F(RenderFont, AlignmentShiftsEachLineByItsOwnWidth) {
  TextLayout left, center, right;
  const std::string text = "Level 12\nGo!";
  font.Layout(text, 40, TextAlign::Left, left);
  font.Layout(text, 40, TextAlign::Center, center);
  font.Layout(text, 40, TextAlign::Right, right);
  ASSERT_EQ(left.quads.size(), 10u);  // the space draws no quad
  ASSERT_EQ(center.quads.size(), left.quads.size());
  EXPECT_EQ(left.lines, 2);
  EXPECT_NEAR(left.width, font.Measure("Level 12", 40), 1e-3f);
  EXPECT_NEAR(left.height, 2.0f * font.Metrics(40).lineHeight, 1e-3f);
  const float w1 = font.Measure("Level 12", 40), w2 = font.Measure("Go!", 40);
  for (size_t i = 0; i < left.quads.size(); ++i) {
    const float lineWidth = i < 7 ? w1 : w2;
    EXPECT_NEAR(center.quads[i].min.x - left.quads[i].min.x, -lineWidth * 0.5f, 0.51f) << i;
    EXPECT_NEAR(right.quads[i].min.x - left.quads[i].min.x, -lineWidth, 0.51f) << i;
  }
  // The second line sits one line height lower; glyphs straddle the baseline sensibly.
  const float lineHeight = font.Metrics(40).lineHeight;
  EXPECT_NEAR(left.quads[7].max.y - left.quads[0].max.y, -lineHeight, 1.0f);  // 'G' vs 'L' tops
  EXPECT_GT(left.quads[0].max.y, 20.0f);
  EXPECT_NEAR(left.quads[0].min.y, 0.0f, 1.0f);
}

TEST_F(RenderFont, GlyphsLandInTheAtlas) {
  const std::uint32_t before = font.AtlasRevision();
  const Glyph& g = font.GetGlyph('W', 48);
  EXPECT_GT(font.AtlasRevision(), before);
  const std::uint32_t after = font.AtlasRevision();
  font.GetGlyph('W', 48);  // cached: no new raster
  EXPECT_EQ(font.AtlasRevision(), after);
  int covered = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      covered += font.AtlasPixels()[static_cast<size_t>((g.atlasY + y) * font.AtlasWidth() + g.atlasX + x)] > 128;
  EXPECT_GT(covered, g.width * g.height / 8);
  // Many sizes grow the atlas instead of failing.
  Font small(kDefaultBoldFontPath, 128);
  for (int size = 20; size <= 60; size += 10)
    for (char32_t c = 'A'; c <= 'Z'; ++c) small.GetGlyph(c, size);
  EXPECT_GT(small.AtlasHeight(), 128);
  EXPECT_EQ(small.AtlasPixels().size(), static_cast<size_t>(small.AtlasWidth() * small.AtlasHeight()));
}

TEST(RenderFontErrors, MissingFileNamesThePath) {
  try {
    Font f("/nonexistent/font.ttf");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
  }
}

// An outline is the glyph's rim baked into the atlas: it must reach `width`
// pixels out from the glyph all round and no further, cover the glyph itself,
// and sit where the glyph sits (same pen, same advance) in every alignment.
TEST_F(RenderFont, RimGlyphsGrowTheGlyphByTheRimWidth) {
  auto at = [&](const Glyph& g, int x, int y) -> int {  // x from the left, y down from the top
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return 0;
    return font.AtlasPixels()[static_cast<size_t>((g.atlasY + y) * font.AtlasWidth() + g.atlasX + x)];
  };
  const struct {
    char32_t cp;
    int size;
    float width;
  } cases[] = {{U'O', 40, 1.0f}, {U'l', 32, 2.0f}, {U'8', 48, 3.0f}, {U'W', 56, 7.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<unsigned>(c.cp)) + " rim " + std::to_string(c.width));
    const Glyph base = font.GetGlyph(c.cp, c.size);
    const Glyph rim = font.GetRimGlyph(c.cp, c.size, c.width);
    const int pad = (rim.width - base.width) / 2;
    EXPECT_EQ(pad, static_cast<int>(c.width));
    EXPECT_EQ(rim.height - base.height, 2 * pad);
    EXPECT_EQ(rim.bearingX, base.bearingX - pad);
    EXPECT_EQ(rim.bearingY, base.bearingY + pad);
    EXPECT_EQ(rim.advance, base.advance);
    for (int y = -pad; y < base.height + pad; ++y)
      for (int x = -pad; x < base.width + pad; ++x) {
        // The nearest solid glyph pixel, by the largest of the two distances.
        int nearest = 1 << 20;
        for (int v = 0; v < base.height; ++v)
          for (int u = 0; u < base.width; ++u)
            if (at(base, u, v) == 255) nearest = std::min(nearest, std::max(std::abs(u - x), std::abs(v - y)));
        const int covered = at(rim, x + pad, y + pad);
        ASSERT_GE(covered, at(base, x, y)) << x << ", " << y;  // the glyph itself lies under its rim
        if (nearest <= std::max(1, pad / 2)) {
          EXPECT_GE(covered, 250) << x << ", " << y;  // solid well inside the rim
        }
      }
  }
  // Laid out, the rims sit over their glyphs, grown by the rim on every side.
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    TextLayout plain, rims;
    font.Layout("Level 12\nGo!", 40, align, plain);
    font.Layout("Level 12\nGo!", 40, align, rims, 6.0f);
    ASSERT_EQ(rims.quads.size(), plain.quads.size());
    EXPECT_EQ(rims.width, plain.width);
    for (size_t i = 0; i < plain.quads.size(); ++i) {
      EXPECT_EQ(rims.quads[i].min, plain.quads[i].min - Vec2(6.0f)) << i;
      EXPECT_EQ(rims.quads[i].max, plain.quads[i].max + Vec2(6.0f)) << i;
    }
  }
}
