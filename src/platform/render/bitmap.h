#pragma once
// An RGBA8 picture in memory (rows top to bottom, 4 bytes a pixel) and its
// PNG reading and writing through libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, row 0 at the top

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  void Set(int x, int y, const Color& c);
  // Mirrors the rows (OpenGL reads bottom row first).
  void FlipRows();
};

// Writes an RGBA PNG; throws std::runtime_error naming the path and the reason.
void WritePng(const std::string& path, const Bitmap& image);
// Reads any PNG as RGBA8; throws std::runtime_error naming the path and the reason.
Bitmap ReadPng(const std::string& path);

}  // namespace eng
