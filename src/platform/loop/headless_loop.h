#pragma once
// Runs a scene frame after frame at a fixed frame time, with scripted input:
// the loop of tests, `tracklayer sim` and benchmarks, and the logic frames
// that the window runs as real time falls due (it draws between them).

#include <functional>

#include "platform/core/scene.h"
#include "platform/loop/input_script.h"

namespace eng {

class HeadlessLoop {
public:
  explicit HeadlessLoop(Scene& scene, float frameSeconds = 1.0f / 60.0f)
      : scene_(scene), frameSeconds_(frameSeconds) {}

  void SetScript(InputScript* script) { script_ = script; }
  // Called before each frame, after the script's input: a bot, say.
  void SetBeforeFrame(std::function<void(Scene&)> f) { beforeFrame_ = std::move(f); }

  // Runs one frame: input begins, the script feeds, the scene steps.
  void Step();
  // Runs up to `frames` frames; stops early when `until` returns true after a frame.
  // Returns the number of frames run.
  int Run(int frames, const std::function<bool()>& until = {});

  float FrameSeconds() const { return frameSeconds_; }

private:
  Scene& scene_;
  float frameSeconds_;
  InputScript* script_ = nullptr;
  std::function<void(Scene&)> beforeFrame_;
};

}  // namespace eng
