#pragma once
// A 2D texture: RGBA images (icons, PNG sprites) or one-channel coverage
// (glyph atlases). Coverage textures are swizzled to (1, 1, 1, coverage) so
// the sprite shader treats both alike: tint times texel.

#include <cstdint>
#include <string>

#include "platform/render/gl.h"
#include "platform/render/bitmap.h"

namespace eng {

class Texture {
public:
  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static Texture FromImage(const Bitmap& image, bool smooth = true);
  // Reads a PNG file; throws std::runtime_error naming the path.
  static Texture FromPng(const std::string& path, bool smooth = true);
  static Texture FromCoverage(int width, int height, const std::uint8_t* coverage);

  // Replaces the whole contents (same format), resizing if needed.
  void UpdateCoverage(int width, int height, const std::uint8_t* coverage);
  // Uploads rows [firstRow, endRow) of `coverage` (width x height, all of
  // it when the size changed).
  void UpdateCoverageRows(int width, int height, const std::uint8_t* coverage, int firstRow, int endRow);

  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Valid() const { return id_ != 0; }

private:
  GLuint id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace eng
