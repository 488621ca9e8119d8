#pragma once
// Where the 3D view is drawn when it is not drawn straight into the window:
// a multisampled target (resolved into the window) and/or one smaller than
// the window (scaled up into it, filtered), so the UI drawn after it stays
// at the window's full size. Targets are remade only when the window's
// size or the asked samples or scale change.

#include <optional>

#include "platform/render/render_target.h"

namespace eng {

class ViewTarget {
public:
  struct View {
    GLuint framebuffer = 0;  // 0: the window itself
    int width = 0, height = 0;
  };

  // The framebuffer to draw the 3D view into for a window of `width` x
  // `height`, with `samples` per pixel (0: one) at `scale` of its size.
  // Multisampling that the driver refuses is dropped (reported once on stderr)
  // and the view drawn with one sample.
  View Begin(int width, int height, int samples, float scale);
  // Into `window` (0: the window's back buffer): the view resolved and scaled
  // up to the window's size. Nothing when the view was the window.
  void Present(GLuint window = 0);

  int Samples() const { return drawn_ ? drawn_->Samples() : 0; }
  bool MultisamplingRefused() const { return refused_; }

private:
  std::optional<RenderTarget> drawn_;     // the view as drawn
  std::optional<RenderTarget> resolved_;  // one sample at the view's size, when it is multisampled and scaled
  int windowWidth_ = 0, windowHeight_ = 0;
  int askedSamples_ = 0;
  float askedScale_ = 1.0f;
  bool direct_ = true;
  bool refused_ = false;
};

}  // namespace eng
