#include "tools/fps.h"

#include <cmath>
#include <string>

#include "platform/core/scene.h"

void FPS::Update() {
  if (fpsText && isShowFPS) ShowFps();
}

void FPS::ShowFps() {
  const float dt = GetScene().GetTime().UnscaledDeltaTime();
  leftTime -= dt;
  accumTime += dt;
  framesCount += 1;
  if (leftTime > 0.0f) return;
  const float rate = static_cast<float>(framesCount) / accumTime;
  // Whole frames per second, halves away from zero; a period of no time at all reads as infinite.
  fpsText->SetText(std::isfinite(rate) ? "FPS: " + std::to_string(std::lround(rate)) : std::string("FPS: \u221e"));
  framesCount = 0;
  accumTime = 0.0f;
  leftTime = updateTimeT;
}
