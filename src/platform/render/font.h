#pragma once
// A TrueType font through FreeType, rasterised on demand into a coverage
// atlas (one byte a pixel) and laid out into glyph quads. Nothing here
// touches OpenGL: the text renderer uploads the atlas when it changes, and
// tests measure text without a display.
//
// Coordinates are pixels with y up: a layout's origin is the baseline of the
// first line at the alignment point (left edge, centre or right edge).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/shelf_packer.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace eng {

// The fonts the game ships with (fonts-dejavu-core).
inline const std::string kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

enum class TextAlign { Left, Center, Right };

struct Glyph {
  int width = 0;       // bitmap size in pixels
  int height = 0;
  int bearingX = 0;    // pen to the bitmap's left edge
  int bearingY = 0;    // baseline to the bitmap's top edge (up is positive)
  float advance = 0;   // pen step to the next glyph
  int atlasX = 0;      // bitmap's top-left in the atlas
  int atlasY = 0;
  std::uint32_t index = 0;  // FreeType glyph index, for kerning
};

// One glyph placed by a layout: screen rectangle and atlas rectangle, both
// in pixels. uvMin belongs to the rectangle's bottom-left corner.
struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  float width = 0.0f;   // widest line's advance
  float height = 0.0f;  // line height times line count
  int lines = 0;
  void Clear() {
    quads.clear();
    width = height = 0.0f;
    lines = 0;
  }
};

struct FontMetrics {
  float ascender = 0;   // baseline to the top of tall glyphs
  float descender = 0;  // baseline to the bottom of descenders (negative)
  float lineHeight = 0;
};

// Offsets that stamp a shape into a rim `width` pixels wide: a ring at full
// width (eight stamps, sixteen for wide rims), and one at half width for rims
// too wide to stay closed between the stamps. Written into `out`, whose room
// is kept: the HUD asks for them on every frame.
void OutlineOffsets(float width, std::vector<Vec2>& out);

class Font {
public:
  // Throws std::runtime_error naming the file when it cannot be opened as a font.
  explicit Font(const std::string& path, int atlasSize = 1024);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Path() const { return path_; }

  // The glyph at a pixel size (rounded to whole pixels), rasterised into the
  // atlas on first use. Code points the font lacks give its missing-glyph box.
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
  // The glyph's rim of `rimWidth` pixels (OutlineOffsets) baked into one
  // bitmap, so an outline is one quad a glyph instead of a stamp for each
  // offset: the coverage the stamps would leave drawn in an opaque colour.
  // Same advance and kerning as the glyph; the bitmap is larger by the rim.
  const Glyph& GetRimGlyph(char32_t codePoint, int pixelSize, float rimWidth);
  FontMetrics Metrics(int pixelSize);
  float Kerning(const Glyph& left, const Glyph& right, int pixelSize);

  // Lays out UTF-8 text ('\n' breaks lines) into `out`, reusing its storage.
  // With `rimWidth` the quads are the glyphs' rims, placed as the glyphs are.
  void Layout(std::string_view text, float pixelSize, TextAlign align, TextLayout& out, float rimWidth = 0.0f);
  // Width of the widest line, in pixels.
  float Measure(std::string_view text, float pixelSize);

  // The coverage atlas: atlasWidth x atlasHeight bytes, row 0 at the top.
  const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
  int AtlasWidth() const { return packer_.Width(); }
  int AtlasHeight() const { return packer_.Height(); }
  // Bumped whenever glyphs are added, so renderers know when to re-upload.
  std::uint32_t AtlasRevision() const { return revision_; }
  // The atlas rows written since the last call, [first, end) (equal: none),
  // so a renderer uploads those rather than the whole sheet.
  std::pair<int, int> TakeChangedRows();

private:
  void SetSize(int pixelSize);
  // Copies a bitmap (rows top-down, `pitch` bytes apart) into free atlas space, growing the atlas if need be.
  void Place(Glyph& g, const std::uint8_t* pixels, std::ptrdiff_t pitch);
  static std::uint64_t Key(char32_t cp, int size) { return (static_cast<std::uint64_t>(size) << 32) | cp; }

  std::string path_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int currentSize_ = 0;
  bool hasKerning_ = false;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, Glyph> rimGlyphs_;  // by code point, size and rim width
  std::vector<Vec2> rimOffsets_;                        // scratch for baking
  std::vector<float> rimClear_;                         // the same: what the stamps leave uncovered
  std::unordered_map<int, FontMetrics> metrics_;
  ShelfPacker packer_;
  std::vector<std::uint8_t> atlas_;
  std::uint32_t revision_ = 0;
  int changedFirst_ = 0, changedEnd_ = 0;  // rows written since TakeChangedRows
  // Scratch for alignment, kept between calls to avoid per-frame allocations.
  std::vector<float> lineWidths_;
  std::vector<size_t> lineStarts_;
};

}  // namespace eng
