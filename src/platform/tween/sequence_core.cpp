/*
 * Keeps members and callbacks in one list sorted by start time and turns each point of the
 * sequence's loop into a Seek on the members. The building calls pass Editable first, then move
 * duration_ and lastStart_, which decide where the next item goes. While playing, Apply compares
 * the eased point with shown_ to choose between running forward and showing earlier values, and
 * OnLoopRestart rewinds both for the next loop.
 */
#include "platform/tween/sequence_core.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace eng {

// One lost target among the members makes the whole sequence count as lost, through nested
// sequences too.
bool SequenceCore::TargetAlive() const {
  if (!TweenCore::TargetAlive()) return false;
  for (const Item& item : items_)
    if (item.tween && !item.tween->TargetAlive()) return false;
  return true;
}

void SequenceCore::Release() {
  TweenCore::Release();
  // Members are released before the list is cleared because handles elsewhere may still share
  // them. duration_ stays, so the length remains readable.
  for (Item& item : items_)
    if (item.tween) item.tween->Release();
  items_.clear();
}

bool SequenceCore::Editable(const char* what) const {
  if (!Touched() && !Ended()) return true;
  log::Error(std::string("tween sequence: ") + what + " after the sequence began to play is ignored");
  return false;
}

void SequenceCore::Add(Item item) {
  // upper_bound finds the place behind equal starts: with starts 0, 1, 1, 2, a new item at 1 goes
  // in at index 3.
  const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                   [](double start, const Item& other) { return start < other.start; });
  items_.insert(at, std::move(item));
}

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("adding a tween")) return false;
  if (!tween || tween.get() == this) {
    log::Error("tween sequence: a sequence cannot hold an empty tween or itself");
    return false;
  }
  if (tween->Nested() || tween->Touched() || tween->Ended()) {
    log::Error("tween sequence: the tween is already playing or in a sequence; add it right after creating it");
    return false;
  }
  // Left endless, a member driven to its span would restart there and show its start values
  // instead of its end.
  if (tween->Loops() < 0) tween->SetLoops(1);
  tween->SetNested();
  at = std::max(at, 0.0);
  lastStart_ = at;
  // Appending 3 s and joining 1 s starts both at 0 and leaves the duration at 3, so the next
  // Append starts at 3.
  duration_ = std::max(duration_, at + tween->Span());
  Add(Item{at, tween, nullptr});
  return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) { return Place(duration_, tween); }
bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) { return Place(lastStart_, tween); }
bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) { return Place(at, tween); }

bool SequenceCore::AppendInterval(double seconds) {
  if (!Editable("adding an interval")) return false;
  // A Join after an interval starts where the gap begins: with a duration of 3, an interval of 0.5
  // leaves lastStart_ at 3 and the duration at 3.5.
  lastStart_ = duration_;
  duration_ += std::max(seconds, 0.0);
  return true;
}

bool SequenceCore::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

bool SequenceCore::InsertCallback(double at, std::function<void()> fn) {
  if (!Editable("adding a callback")) return false;
  at = std::max(at, 0.0);
  lastStart_ = at;
  duration_ = std::max(duration_, at);
  Add(Item{at, nullptr, std::move(fn)});
  return true;
}

void SequenceCore::Apply(double position, bool quiet) {
  const double d = duration_;
  double p = 0.0;
  // A sequence without length stays at 0, which avoids dividing by zero. At the end the ease is
  // bypassed, so p is exactly d.
  if (d > 0.0) p = position >= d ? d : d * EaseValue(ease_, static_cast<float>(position / d));

  if (p >= shown_) {
    // Forward, in time order: callbacks passed fire, reached members play.
    // Indices, not iterators: a callback may add to another sequence or kill this one.
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      if (item.callback) {
        // shown_ begins at -1, so a callback at 0 passes this test on the first Apply; one at
        // exactly the previous point does not fire twice.
        if (!quiet && item.start > shown_ && item.start <= p) Call(item.callback);
      } else if (item.tween->IsKilled()) {
        continue;
      } else if (p >= item.start) {
        item.tween->Seek(std::min(p - item.start, item.tween->Span()), quiet);
      } else if (item.tween->Time() > 0.0) {
        item.tween->Seek(0.0, true);  // not reached (an eased timeline went back): at its start
      }
      if (Ended()) return;
    }
  } else {
    // Backward (an overshooting ease): show earlier values, in reverse order, no callbacks.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      // Seeking an untouched member to 0 counts as forward and, without a delay, would capture its
      // start values too early.
      if (!item.tween || item.tween->IsKilled() || !item.tween->Touched()) continue;
      item.tween->Seek(std::clamp(p - item.start, 0.0, item.tween->Span()), true);
    }
  }
  shown_ = p;
}

void SequenceCore::OnLoopRestart() {
  // Back to the start values, latest first, so that the earliest member on a
  // target has the last word.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.tween && !item.tween->IsKilled() && item.tween->Touched()) item.tween->Seek(0.0, true);
  }
  // Below every start again, so callbacks at 0 fire in the next loop as well.
  shown_ = -1.0;
}

void SequenceCore::OnKilled() {
  for (Item& item : items_)
    if (item.tween) item.tween->Kill(false);
}

}  // namespace eng
