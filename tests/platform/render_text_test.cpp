#include <gtest/gtest.h>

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
