#pragma once
// A sequence: a timeline of member tweens and callbacks played as one tween.
// Members sit at start times on the sequence's loop; the sequence's own ease
// (linear unless set) bends that timeline, while each member keeps its own
// ease on its own stretch. A member starts (captures its start values) only
// when the timeline reaches it.
//
// Items are kept sorted by start time (equal starts in insertion order), so
// that a member placed after another one on the same target starts from the
// value the earlier one left.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_core.h"

namespace eng {

class SequenceCore : public TweenCore {
public:
  SequenceCore() : TweenCore(kDefaultSequenceEase) {}

  double LoopDuration() const override { return duration_; }
  bool TargetAlive() const override;
  void Release() override;

  // Each refuses (logs and returns false) once the sequence has begun to play,
  // and refuses a tween that is already playing or belongs to a sequence.
  // A member's endless loops count as one loop. Set a member's delay and
  // loops before adding it: its span is measured here.
  bool Append(const std::shared_ptr<TweenCore>& tween);
  bool Join(const std::shared_ptr<TweenCore>& tween);
  bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
  bool AppendInterval(double seconds);
  bool AppendCallback(std::function<void()> fn);
  bool InsertCallback(double at, std::function<void()> fn);

protected:
  void OnStart() override {}
  void Apply(double position, bool quiet) override;
  void OnLoopRestart() override;
  void OnKilled() override;

private:
  struct Item {
    double start = 0.0;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
  };
  bool Editable(const char* what) const;
  bool Place(double at, const std::shared_ptr<TweenCore>& tween);
  void Add(Item item);

  std::vector<Item> items_;
  double duration_ = 0.0;   // end of the last item or interval
  double lastStart_ = 0.0;  // where Join places the next member
  double shown_ = -1.0;     // eased timeline point shown last; callbacks fire past it
};

}  // namespace eng
