#include "platform/tween/tween_system.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace eng {

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
  if (!tween) return;
  entries_.push_back(Entry{std::move(tween), scene_.GetTime().FrameCount()});
}

void TweenSystem::AfterRoutines(Scene& scene) {
  const Time& time = scene.GetTime();
  const int frame = time.FrameCount();
  const double scaled = time.DeltaTime();
  const double unscaled = time.UnscaledDeltaTime();
  // Callbacks may add tweens (they wait for the next frame) and kill others:
  // walk by index over a copy of each handle.
  updating_ = true;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const std::shared_ptr<TweenCore> tween = entries_[i].tween;
    if (tween->Nested() || tween->Ended() || entries_[i].createdFrame == frame) continue;
    if (!tween->TargetAlive()) {
      tween->Kill(false);
      continue;
    }
    tween->Advance(tween->RealTime() ? unscaled : scaled);
  }
  updating_ = false;
  Compact();
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.tween->Nested() && e.tween->IsActive() && e.tween->TargetAlive();
  }));
}

void TweenSystem::KillAll(bool complete) {
  // Completing one may start others: kill only those playing now.
  const std::vector<Entry> now = entries_;
  for (const Entry& e : now)
    if (!e.tween->Nested()) e.tween->Kill(complete);
  if (!updating_) Compact();
}

void TweenSystem::Compact() {
  // Ended tweens drop their closures; members now belong to their sequence.
  for (Entry& e : entries_)
    if (!e.tween->Nested() && e.tween->Ended()) e.tween->Release();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.tween->Nested() || e.tween->Ended(); }),
                 entries_.end());
}

}  // namespace eng

