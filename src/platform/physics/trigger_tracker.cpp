#include "platform/physics/trigger_tracker.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace eng {

TriggerTracker::Key TriggerTracker::KeyOf(const Collider& a, const Collider& b) {
  return std::minmax(a.Serial(), b.Serial());
}

void TriggerTracker::Touch(Collider& mover, Collider& other) {
  const Key key = KeyOf(mover, other);
  if (!pairs_.emplace(key, std::make_pair(&mover, &other)).second) return;  // already inside
  pending_.push_back(Entry{&mover, &other, mover.Serial(), other.Serial()});
}

void TriggerTracker::Retain(const Collider& mover, const std::vector<Collider*>& overlapping) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const auto [a, b] = it->second;
    const Collider* other = a == &mover ? b : (b == &mover ? a : nullptr);
    const bool ended = other && std::find(overlapping.begin(), overlapping.end(), other) == overlapping.end();
    it = ended ? pairs_.erase(it) : std::next(it);
  }
}

void TriggerTracker::Forget(const Collider& c) {
  for (auto it = pairs_.begin(); it != pairs_.end();)
    it = (it->second.first == &c || it->second.second == &c) ? pairs_.erase(it) : std::next(it);
}

bool TriggerTracker::Overlapping(const Collider& a, const Collider& b) const {
  return a.InWorld() && b.InWorld() && pairs_.count(KeyOf(a, b)) > 0;
}

void TriggerTracker::Deliver(GameObject& receiver, Collider& other) {
  // Callbacks may add, disable or destroy anything: index loop, live checks.
  Ref<GameObject> alive = &receiver;
  Ref<Collider> otherAlive = &other;
  for (size_t i = 0; alive && otherAlive && i < receiver.Components().size(); ++i) {
    Component& c = *receiver.Components()[i];
    if (c.IsActiveAndEnabled()) c.GetScene().RunStep(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
  }
}

void TriggerTracker::Dispatch() {
  std::vector<Entry> batch;
  batch.swap(pending_);
  for (Entry& e : batch) {
    // A collider switched off (or off and on again) since the entry was found triggers nothing.
    Collider* mover = e.mover.Get();
    Collider* other = e.other.Get();
    if (!mover || !other || mover->Serial() != e.moverSerial || other->Serial() != e.otherSerial) continue;
    // Once an entry is being sent, both sides hear of it, whatever the first side does.
    Deliver(mover->GetGameObject(), *other);
    mover = e.mover.Get();
    other = e.other.Get();
    if (mover && other) Deliver(other->GetGameObject(), *mover);
  }
}

}  // namespace eng
