#pragma once
// Handle to a sequence: member tweens and callbacks on one timeline, played
// as one tween (loops, delay, callbacks, kill and waiting as for any tween).
//
//   Sequence s = tween::NewSequence();
//   s.Append(tween::MoveX(t, 4.0f, 3.0f)).Join(tween::Rotate(t, Vec3(0.0f), 3.0f));
//   s.AppendInterval(0.5f).AppendCallback([] { ... }).SetLoops(2);
//
// Its own ease is linear unless set; members keep their own (OutQuad unless
// set). Build it in the frame it is created: it refuses additions once it has
// begun to play.

#include <functional>
#include <memory>

#include "platform/tween/sequence_core.h"
#include "platform/tween/tween.h"

namespace eng {

class Sequence : public TweenRef {
public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core) : TweenRef(core), seq_(core.get()) {}

  // After everything already there.
  Sequence& Append(const TweenRef& tween);
  // Starting together with the last item appended or inserted (at 0 on an empty sequence).
  Sequence& Join(const TweenRef& tween);
  // At a time from the sequence's start; may overlap anything.
  Sequence& Insert(float at, const TweenRef& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

  // The shared settings again, returning the sequence for further chaining.
  Sequence& SetEase(Ease ease) {
    TweenRef::SetEase(ease);
    return *this;
  }
  Sequence& SetLoops(int loops) {
    TweenRef::SetLoops(loops);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    TweenRef::SetDelay(seconds);
    return *this;
  }
  Sequence& SetUpdate(bool realTime) {
    TweenRef::SetUpdate(realTime);
    return *this;
  }
  Sequence& OnComplete(Callback fn) {
    TweenRef::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnStepComplete(Callback fn) {
    TweenRef::OnStepComplete(std::move(fn));
    return *this;
  }
  Sequence& SetTarget(const Object& target) {
    TweenRef::SetTarget(target);
    return *this;
  }
  Sequence& SetTarget(const Transform& target) {
    TweenRef::SetTarget(target);
    return *this;
  }

private:
  SequenceCore* seq_ = nullptr;  // the same object as Core()
};

class TweenSystem;

namespace tween {

// An empty sequence on the active scene's tween system, or on a given one.
Sequence NewSequence();
Sequence NewSequence(TweenSystem& system);

}  // namespace tween
}  // namespace eng
