#pragma once
// An offscreen framebuffer (RGBA8 colour, 24-bit depth) for tests,
// benchmarks and screenshots at a size other than the window's, and the
// multisampled frame a window's picture is drawn into and resolved from:
// multisampling lives here rather than in the window's pixel format, which
// costs Mesa's software renderer some 80 ms more to open.

#include "platform/render/gl.h"
#include "platform/render/bitmap.h"

namespace eng {

class RenderTarget {
public:
  // samples > 1 makes a multisampled target (at most the driver's limit);
  // it is read through Resolve.
  RenderTarget(int width, int height, int samples = 0);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  GLuint Framebuffer() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }
  Bitmap Read() const;
  // Copies the picture into the same-sized `framebuffer` (0: the window's),
  // averaging the samples of a multisampled target.
  void Resolve(GLuint framebuffer) const;

private:
  int width_, height_, samples_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace eng
