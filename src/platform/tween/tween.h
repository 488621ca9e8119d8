#pragma once
// Handle to a tween or a sequence, with the chained settings:
//
//   TweenRef t = tween::Move(transform, {0, 0, 5}, 1.0f).SetEase(Ease::InOutSine).SetDelay(0.5f);
//   co_await t.WaitForCompletion();
//
// A handle keeps the tween's numbers readable after it ended (IsComplete,
// Elapsed); its closures are dropped once it has ended. An empty handle
// ignores settings and reads as inactive.

#include <functional>
#include <memory>

#include "platform/core/routine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_core.h"

namespace eng {

class Object;
class Transform;

class TweenRef {
public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // Settings; set them before the tween plays (or before adding it to a sequence).
  TweenRef& SetEase(Ease ease);
  // 0 and 1 play once, -1 (any negative) forever; every loop restarts from the beginning.
  TweenRef& SetLoops(int loops);
  // Once, before the first loop; start values are captured when it is over.
  TweenRef& SetDelay(float seconds);
  // true: advances on unscaled real time, ignoring the time scale.
  TweenRef& SetUpdate(bool realTime);
  TweenRef& OnComplete(Callback fn);
  // After every loop, the last one included.
  TweenRef& OnStepComplete(Callback fn);
  // Links the tween to an object: once the object is destroyed the tween
  // ends quietly. Transform tweens link to their transform by themselves.
  TweenRef& SetTarget(const Object& target);
  TweenRef& SetTarget(const Transform& target);

  // Stops the tween without callbacks; Kill(true) first jumps to the end and
  // runs OnComplete. Members of a sequence are driven by it: kill the sequence.
  void Kill(bool complete = false) const;

  bool IsValid() const { return core_ != nullptr; }
  // Neither complete, killed nor ended by its target's destruction.
  bool IsActive() const { return core_ && core_->IsActive() && core_->TargetAlive(); }
  bool IsComplete() const { return core_ && core_->IsComplete(); }
  // Seconds without the delay; infinite for endless loops when loops are included.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

  // For a routine: resumes in the first frame after the tween completed,
  // was killed or lost its target (never in the frame of the co_await).
  WaitUntil WaitForCompletion() const;

  TweenCore* Core() const { return core_.get(); }
  const std::shared_ptr<TweenCore>& Shared() const { return core_; }

private:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace eng
