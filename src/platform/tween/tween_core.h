#pragma once
// The timeline shared by single tweens and sequences: start delay, loops,
// per-loop and completion callbacks, the link to a target, kill and complete.
// Concrete kinds say how long one loop lasts, what they capture when they
// start and how they show a point of a loop.
//
// Own timeline of a tween: [delay][loop 1][loop 2]... The delay runs once;
// every loop restarts from the beginning, from the start values captured when
// the tween first started (after its delay, not at creation).
//
// Users hold tweens through TweenRef (tween.h); the TweenSystem owns the
// top-level ones, a sequence owns its members.

#include <functional>
#include <memory>

#include "platform/core/callback.h"
#include "platform/tween/ease.h"

namespace eng {

class TweenCore {
public:
  explicit TweenCore(Ease ease) : ease_(ease) {}
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // Settings
  void SetEase(Ease ease) { ease_ = ease; }
  Ease GetEase() const { return ease_; }
  // 0 and 1 play once, any negative count repeats forever.
  void SetLoops(int loops) { loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops); }
  int Loops() const { return loops_; }
  void SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0; }
  double Delay() const { return delay_; }
  void SetRealTime(bool realTime) { realTime_ = realTime; }
  bool RealTime() const { return realTime_; }
  void SetOnComplete(Callback fn) { onComplete_ = std::move(fn); }
  void SetOnStepComplete(Callback fn) { onStepComplete_ = std::move(fn); }
  // Once the token expires the tween ends quietly (no callback).
  void SetTarget(std::weak_ptr<const int> life);

  // State
  bool IsActive() const { return !complete_ && !killed_; }
  bool IsComplete() const { return complete_; }
  bool IsKilled() const { return killed_; }
  bool Ended() const { return complete_ || killed_; }
  // Started or moved into its delay: something to rewind.
  bool Touched() const { return started_ || time_ > 0.0; }
  // Seconds on the own timeline, delay included.
  double Time() const { return time_; }
  int CompletedLoops() const { return completedLoops_; }
  virtual double LoopDuration() const = 0;
  // Excluding the delay; infinite for endless loops when loops are included.
  double Duration(bool includeLoops) const;
  double Elapsed(bool includeLoops) const;
  // Delay plus every loop; endless loops count once (members of a sequence).
  double Span() const { return delay_ + LoopDuration() * (loops_ < 0 ? 1 : loops_); }
  // Every object the tween acts on is still alive.
  virtual bool TargetAlive() const;

  // Top level: moves forward by dt seconds, with every callback passed.
  void Advance(double dt) { Forward(dt, false); }
  // Member of a sequence: to time t of its own timeline (delay included).
  // Forward runs the callbacks passed unless quiet; backward only shows values.
  void Seek(double t, bool quiet);
  // complete = false stops where it is, without callbacks. complete = true
  // jumps to the end of the last loop (of the current one when endless) and
  // runs OnComplete only.
  void Kill(bool complete);

  bool Nested() const { return nested_; }
  void SetNested() { nested_ = true; }
  // Drops the closures of an ended tween so that handles keep only numbers.
  virtual void Release();

protected:
  // Captures start values (the tween has just reached the end of its delay).
  virtual void OnStart() = 0;
  // Shows the point `position` (0..LoopDuration) of the current loop.
  virtual void Apply(double position, bool quiet) = 0;
  // A new loop begins, or a backward seek enters another loop.
  virtual void OnLoopRestart() {}
  // Kill(false) was called: members stop too.
  virtual void OnKilled() {}
  // Runs a callback through a copy, so it may replace or release itself.
  static void Call(const std::function<void()>& fn);
  // The same for the tween's own callbacks, without the copy.
  void CallOwn(Callback& slot);

  Ease ease_;

private:
  void Forward(double dt, bool quiet);
  void Backward(double t);
  void Start();
  bool LastLoopDone() const { return loops_ >= 0 && completedLoops_ >= loops_; }

  double delay_ = 0.0;
  int loops_ = 1;  // -1: forever
  bool realTime_ = false;
  Callback onComplete_;
  Callback onStepComplete_;
  std::weak_ptr<const int> targetLife_;
  bool hasTarget_ = false;

  double time_ = 0.0;      // on the own timeline, delay included
  double position_ = 0.0;  // within the current loop
  int completedLoops_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;
};

}  // namespace eng
