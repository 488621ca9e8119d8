#pragma once
// An offscreen framebuffer (RGBA8 colour, 24-bit depth) for tests,
// benchmarks and screenshots at a size other than the window's.

#include "platform/render/gl.h"
#include "platform/render/bitmap.h"

namespace eng {

class RenderTarget {
public:
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  GLuint Framebuffer() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Bitmap Read() const;

private:
  int width_, height_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace eng
