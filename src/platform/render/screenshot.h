#pragma once
// Reading back what was drawn: the window's back buffer (before Swap) or
// any bound framebuffer, as an Bitmap with row 0 at the top.

#include <string>

#include "platform/render/gl.h"
#include "platform/render/bitmap.h"

namespace eng {

// Reads width x height pixels from the framebuffer (0: the window's back buffer).
Bitmap ReadPixels(int width, int height, GLuint framebuffer = 0);
// Reads the back buffer and writes it as PNG; throws std::runtime_error
// naming the path when the file cannot be written.
void WriteScreenshotPng(const std::string& path, int width, int height);

}  // namespace eng
