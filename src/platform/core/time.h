#pragma once
// Frame clock: scaled and unscaled frame time, time scale, the fixed step
// with its accumulator, and the frame count.

namespace eng {

class Time {
public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 0.3333f;

  // Frame time of the current step: the fixed step inside FixedUpdate.
  float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
  double GameTime() const { return time_; }           // scaled seconds since start
  double RealTime() const { return unscaledTime_; }   // unscaled seconds since start
  int FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  // Starts a frame of the given real duration; returns how many fixed steps it runs.
  int BeginFrame(float unscaledSeconds);
  void SetInFixedStep(bool v) { inFixedStep_ = v; }

private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  int frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace eng
