/*
 * Begin picks the framebuffer for the 3D view, and Present, called once the view is drawn, copies
 * it to the window at full size. Both work on the targets and window size that Begin stored, so
 * Begin comes first. An unscaled view with at most one sample drops both targets, and Present then
 * does nothing.
 */
#include "platform/render/view_target.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace eng {

ViewTarget::View ViewTarget::Begin(int width, int height, int samples, float scale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // After a refusal the count stays 0 and keeps matching askedSamples_, so the target is not
  // remade and the driver not asked again each frame.
  if (refused_) samples = 0;
  scale = std::clamp(scale, 0.25f, 1.0f);
  // Rounds to the nearest pixel: 1281 at 0.5 gives 641. A width of 1 at 0.25 would round to 0,
  // hence the minimum.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  direct_ = samples <= 1 && w == width && h == height;
  if (direct_) {
    drawn_.reset();
    resolved_.reset();
    return View{0, width, height};
  }
  if (!drawn_ || width != windowWidth_ || height != windowHeight_ || samples != askedSamples_ || scale != askedScale_) {
    drawn_.reset();
    resolved_.reset();
    windowWidth_ = width;
    windowHeight_ = height;
    askedSamples_ = samples;
    askedScale_ = scale;
    if (samples > 1) {
      try {
        drawn_.emplace(w, h, samples);
        if (drawn_->Samples() == 0) throw std::runtime_error("the driver offers none");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tracklayer: no multisampling (%s); edges stay hard\n", e.what());
        refused_ = true;
        drawn_.reset();
        // With 0 samples the retry cannot fail this way again, and at full scale it returns the
        // window itself.
        return Begin(width, height, 0, scale);
      }
    } else {
      drawn_.emplace(w, h);
    }
    if (drawn_->Samples() > 0 && (w != width || h != height)) resolved_.emplace(w, h);
  }
  return View{drawn_->Framebuffer(), drawn_->Width(), drawn_->Height()};
}

void ViewTarget::Present(GLuint window) {
  if (direct_ || !drawn_) return;
  const RenderTarget* source = &*drawn_;
  if (resolved_) {
    // A multisampled picture resolves only at its own size; then it is scaled.
    drawn_->Resolve(resolved_->Framebuffer());
    source = &*resolved_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
  // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the enlargement.
  const bool same = source->Width() == windowWidth_ && source->Height() == windowHeight_;
  glBlitFramebuffer(0, 0, source->Width(), source->Height(), 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, window);
}

}  // namespace eng
