#include "platform/physics/trigger_tracker.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace eng {

namespace {

template <class List>
bool Contains(const List& list, const Collider* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

template <class List>
void Drop(List& list, const Collider* c) {
  const auto it = std::find(list.begin(), list.end(), c);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

// Room for the colliders of a level's stretch at once, so that meeting new
// ones does not rehash the map in the middle of a run.
TriggerTracker::TriggerTracker() { partners_.reserve(256); }

void TriggerTracker::Touch(Collider& mover, Collider& other) {
  PartnerList& mine = partners_[&mover];
  if (Contains(mine, &other)) return;  // already inside
  mine.push_back(&other);
  partners_[&other].push_back(&mover);
  pending_.push_back(Entry{&mover, &other, mover.Serial(), other.Serial()});
}

void TriggerTracker::Unpair(const Collider& a, const Collider& b) {
  const auto it = partners_.find(&b);
  if (it == partners_.end()) return;
  Drop(it->second, &a);
}

void TriggerTracker::Retain(const Collider& mover, const std::vector<Collider*>& overlapping,
                            bool (*decidesLater)(const Collider&)) {
  const auto it = partners_.find(&mover);
  if (it == partners_.end()) return;
  PartnerList& mine = it->second;
  for (size_t i = 0; i < mine.size();) {
    const Collider* other = mine[i];
    if (decidesLater(*other) ||
        std::find(overlapping.begin(), overlapping.end(), other) != overlapping.end()) {
      ++i;
      continue;
    }
    Unpair(mover, *other);
    mine[i] = mine.back();
    mine.pop_back();
  }
  // The list (and its map entry) stays, empty, until the collider is
  // forgotten: the next pair it enters takes no allocation.
}

void TriggerTracker::Forget(const Collider& c) {
  const auto it = partners_.find(&c);
  if (it == partners_.end()) return;
  for (const Collider* other : it->second) Unpair(c, *other);
  partners_.erase(it);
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
  if (dispatching_) return;  // a callback's own entries wait for the next call
  dispatching_ = true;
  struct Done {
    TriggerTracker& t;
    ~Done() {
      t.sending_.clear();
      t.dispatching_ = false;
    }
  } done{*this};
  sending_.swap(pending_);
  for (Entry& e : sending_) {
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
