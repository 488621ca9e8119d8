#pragma once
// A self-contained showcase of the renderer: terrain, track, train, runner,
// pick-ups and a mock interface, animated for a while in a window and
// captured to a PNG. For eyeballing looks and frame times; the game draws
// its own scene.

#include <memory>
#include <string>

#include "platform/render/renderer.h"

namespace eng {

// Where the demo's camera stands: the game's follow view, or close-ups to
// inspect the models.
enum class DemoView { Game, Train, Places };

struct RenderDemoOptions {
  int width = 540;
  int height = 960;
  bool vsync = false;          // measure raw frame time
  bool hidden = false;
  bool allowOffscreen = true;  // run without a display too (SDL's offscreen driver)
  int railCount = 2000;        // laid rail pieces, most behind the camera
  int msaaSamples = 0;
  int shadowMapSize = 1024;
  bool softShadows = false;
  bool shadows = true;
  bool interface = true;  // the 2D layer
  DemoView view = DemoView::Game;
};

struct RenderDemoResult {
  int frames = 0;
  double averageFrameMs = 0.0;  // wall time per frame including the swap
  double worstFrameMs = 0.0;
  RenderStats stats;            // of the last frame
  std::string videoDriver;
  std::string glRenderer;
  int msaaSamples = 0;
};

// The demo's scene on its own, for benchmarks and offscreen pictures.
// Needs a current OpenGL context.
class RenderDemoScene {
public:
  explicit RenderDemoScene(const RenderDemoOptions& options = {});
  ~RenderDemoScene();
  RenderDemoScene(const RenderDemoScene&) = delete;
  RenderDemoScene& operator=(const RenderDemoScene&) = delete;

  // Draws the 3D scene and the interface as they are `time` seconds in.
  void Draw(float time, int width, int height, GLuint framebuffer = 0, bool shadows = true, bool interface = true);
  const RenderStats& Stats() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs for `seconds` (at least one frame) and writes the last frame to
// `screenshotPath` unless it is empty. Throws WindowError without a display
// (when offscreen is not allowed) and std::runtime_error on other failures.
RenderDemoResult RunRenderDemo(float seconds, const std::string& screenshotPath, const RenderDemoOptions& options = {});

}  // namespace eng
