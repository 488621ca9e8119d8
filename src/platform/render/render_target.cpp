/*
 * Owns a framebuffer with its colour and depth renderbuffers from construction to destruction, so
 * both need the OpenGL context current. The picture leaves by Read as a bitmap, or by Resolve as a
 * copy into another framebuffer. Read goes through Resolve itself when the target is multisampled.
 */
#include "platform/render/render_target.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/render/screenshot.h"

namespace eng {

RenderTarget::RenderTarget(int width, int height, int samples) : width_(width), height_(height), samples_(0) {
  if (samples > 1) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(samples, static_cast<int>(most));
    // Zero stands for a plain target, so a limit of 1 ends as 0; asking for 8 where the driver
    // allows 4 gives 4.
    if (samples_ < 2) samples_ = 0;
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The destructor does not run when the constructor throws, so the objects are freed here.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    throw std::runtime_error("offscreen framebuffer " + std::to_string(width) + " x " + std::to_string(height) +
                             " incomplete (status " + std::to_string(status) + ")");
  }
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
}

Bitmap RenderTarget::Read() const {
  if (samples_ == 0) return ReadPixels(width_, height_, framebuffer_);
  // glReadPixels cannot read a multisampled framebuffer, so the samples are averaged into a
  // temporary plain target, whose own Read takes the direct way above.
  const RenderTarget plain(width_, height_);
  Resolve(plain.Framebuffer());
  return plain.Read();
}

void RenderTarget::Resolve(GLuint framebuffer) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Leaves the destination bound for both reading and drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace eng
