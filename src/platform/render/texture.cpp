/*
 * Owns one GL texture name per object and fills it from RGBA images or one-byte coverage. Creating
 * a coverage texture sets its sampling first and leaves storage to the update path, which
 * allocates when the size differs and otherwise uploads just the rows asked for. Uploads leave
 * texture 0 bound, so a caller must bind its own again. Creating, filling and deleting all need
 * the GL context to be current.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {
namespace {
void SetSampling(bool smooth) {
  // No mipmaps are made, and GL's default minifying filter needs them, so without this the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

Texture::Texture(Texture&& o) noexcept
    : id_(std::exchange(o.id_, 0)), width_(std::exchange(o.width_, 0)), height_(std::exchange(o.height_, 0)) {}

Texture& Texture::operator=(Texture&& o) noexcept {
  if (this != &o) {
    // The old texture goes first, since its name is overwritten next. The source is left at 0,
    // which its destructor skips.
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(o.id_, 0);
    width_ = std::exchange(o.width_, 0);
    height_ = std::exchange(o.height_, 0);
  }
  return *this;
}

Texture Texture::FromImage(const Bitmap& image, bool smooth) {
  Texture t;
  t.width_ = image.width;
  t.height_ = image.height;
  glGenTextures(1, &t.id_);
  glBindTexture(GL_TEXTURE_2D, t.id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Row 0 of the image becomes texture row 0 (v = 0): sprites map their top
  // edge to v = 0.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  SetSampling(smooth);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

Texture Texture::FromPng(const std::string& path, bool smooth) { return FromImage(ReadPng(path), smooth); }

Texture Texture::FromCoverage(int width, int height, const std::uint8_t* coverage) {
  Texture t;
  glGenTextures(1, &t.id_);
  glBindTexture(GL_TEXTURE_2D, t.id_);
#ifndef TRACKLAYER_GL_ES
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
  SetSampling(true);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The size is still 0 x 0 here, so a non-empty atlas takes the resize branch and gets its
  // storage.
  t.UpdateCoverage(width, height, coverage);
  return t;
}

void Texture::UpdateCoverage(int width, int height, const std::uint8_t* coverage) {
  UpdateCoverageRows(width, height, coverage, 0, height);
}

void Texture::UpdateCoverageRows(int width, int height, const std::uint8_t* coverage, int firstRow, int endRow) {
  const bool resize = width != width_ || height != height_;
  // Fresh storage holds none of the earlier rows, so a partial range is widened to the whole
  // image.
  if (resize) {
    firstRow = 0;
    endRow = height;
  }
  firstRow = std::clamp(firstRow, 0, height);
  endRow = std::clamp(endRow, firstRow, height);
  if (endRow == firstRow) return;
  const size_t rowPixels = static_cast<size_t>(width);
  const std::uint8_t* rows = coverage + static_cast<size_t>(firstRow) * rowPixels;
  const size_t count = static_cast<size_t>(endRow - firstRow) * rowPixels;
  GLint internalFormat = GL_R8;
  GLenum format = GL_RED;
  const void* pixels = rows;
  std::vector<std::uint32_t> rgba;
  if constexpr (kGlEs) {
    // WebGL 2 has no texture swizzles: white texels with the coverage as
    // alpha, built a texel at a time (the whole atlas goes up at the start).
    static_assert(std::endian::native == std::endian::little, "RGBA bytes in a word's order");
    rgba.resize(count);
    // Coverage 0x80 becomes 0x80FFFFFF, in memory FF FF FF 80: white with alpha 0x80.
    for (size_t i = 0; i < count; ++i) rgba[i] = 0x00FFFFFFu | (static_cast<std::uint32_t>(rows[i]) << 24);
    internalFormat = GL_RGBA8;
    format = GL_RGBA;
    pixels = rgba.data();
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are tightly packed: with alignment 4, a one-byte-per-texel row 510 wide would be read as
  // 512 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (resize) {
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    width_ = width;
    height_ = height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, endRow - firstRow, format, GL_UNSIGNED_BYTE, pixels);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace eng
