/*
 * Converts float colours to RGBA8 bytes and moves whole pictures to and from PNG files through
 * libpng's simplified API. Both PNG functions hold the file in an owning handle, so it is closed
 * on a throw as well as on return. Their libpng errors travel as text in the png_image struct and
 * leave as std::runtime_error.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <png.h>

namespace eng {
namespace {
// Adding 0.5 rounds to nearest, as the cast truncates: 0.5 becomes 127.5 + 0.5 = 128. The clamp
// comes first because casting a float outside the byte range is undefined.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

void Bitmap::Set(int x, int y, const Color& c) {
  std::uint8_t* p = At(x, y);
  p[0] = ToByte(c.x);
  p[1] = ToByte(c.y);
  p[2] = ToByte(c.z);
  p[3] = ToByte(c.w);
}

void Bitmap::FlipRows() {
  const size_t stride = static_cast<size_t>(width) * 4;
  // Stops at half the height, or each pair would be swapped back. With 5 rows, 0 and 4 swap, 1 and
  // 3 swap, and row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride));
}

void WritePng(const std::string& path, const Bitmap& image) {
  if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    throw std::runtime_error("cannot write PNG '" + path + "': the image is empty or its size does not match");
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write PNG '" + path + "': " + std::strerror(errno));
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_stdio(&png, file.get(), 0, image.pixels.data(), 0, nullptr);
  const std::string message = png.message;
  png_image_free(&png);
  if (!ok) throw std::runtime_error("cannot write PNG '" + path + "': " + message);
  // Buffered bytes may reach the disk only here, and FileCloser drops the result of fclose, so a
  // late write error has to be caught now.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write PNG '" + path + "': " + std::strerror(errno));
}

Bitmap ReadPng(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) throw std::runtime_error("cannot read PNG '" + path + "': " + std::strerror(errno));
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&png, file.get())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot read PNG '" + path + "': " + message);
  }
  // Set after the header is read, since that step fills in the file's own format; finish_read then
  // converts to this one.
  png.format = PNG_FORMAT_RGBA;
  Bitmap image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot read PNG '" + path + "': " + message);
  }
  return image;
}

}  // namespace eng
