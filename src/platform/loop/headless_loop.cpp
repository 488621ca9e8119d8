/*
 * Advances a scene by a constant time step, with input prepared before the scene runs.
 */
#include "platform/loop/headless_loop.h"

namespace eng {

void HeadlessLoop::Step() {
  Input& input = scene_.GetInput();
  input.BeginFrame();
  const Time& time = scene_.GetTime();
  if (script_) {
    // The script is fed one frame ahead of the clock: at FrameCount() 0 it gets frame 1.
    script_->Apply(input, time.FrameCount() + 1, time.RealTime() + frameSeconds_);
    if (script_->ScreenWidth() > 0) scene_.SetScreenSize(script_->ScreenWidth(), script_->ScreenHeight());
  }
  if (beforeFrame_) beforeFrame_(scene_);
  scene_.Frame(frameSeconds_);
}

int HeadlessLoop::Run(int frames, const std::function<bool()>& until) {
  int ran = 0;
  while (ran < frames) {
    Step();
    ++ran;
    if (until && until()) break;
  }
  return ran;
}

}  // namespace eng
