#include "platform/render/screenshot.h"

namespace eng {

Bitmap ReadPixels(int width, int height, GLuint framebuffer) {
  Bitmap img(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads the bottom row first; images keep the top row first.
  img.FlipRows();
  // The window's alpha channel means nothing on screen; keep the file opaque.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

void WriteScreenshotPng(const std::string& path, int width, int height) { WritePng(path, ReadPixels(width, height, 0)); }

}  // namespace eng
