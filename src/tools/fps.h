#pragma once
// A frame-rate label: every `updateTimeT` seconds of real time (and on the
// first frame) `fpsText` shows "FPS: " and the average rate over that
// period, rounded to a whole number. Counts on while game time is paused.
// Without a label, or with `isShowFPS` off, it does nothing at all.

#include "platform/core/component.h"
#include "platform/core/reflect_fwd.h"
#include "platform/ui/text.h"

class FPS : public eng::Component {
public:
  eng::Ref<eng::Text> fpsText;
  bool isShowFPS = true;
  float updateTimeT = 0.5f;

  static void Reflect(eng::TypeBuilder<FPS>& t);

  void Update() override;

  int FramesCount() const { return framesCount; }
  float AccumTime() const { return accumTime; }

private:
  void ShowFps();

  int framesCount = 0;
  float accumTime = 0.0f;  // unscaled seconds in the current period
  float leftTime = 0.0f;   // seconds to the next refresh; 0 writes the first frame's rate
};
