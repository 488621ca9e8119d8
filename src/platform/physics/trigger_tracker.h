#pragma once
// Which collider pairs overlap through a trigger, and the enter callbacks
// waiting to be sent.
//
// Overlaps are found while a collider moves (a character controller's Move,
// or a collider whose transform changed, tested at the fixed step). A pair
// that was not overlapping becomes an entry; it stays "inside" until a test
// of one of its two colliders no longer finds it, so an entry fires once per
// visit. Entries are sent in the order they were found, each to every
// enabled component of the moving object first, then of the other object.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/object.h"

namespace eng {

class Collider;
class GameObject;

class TriggerTracker {
public:
  TriggerTracker();

  // mover overlaps other (through a sweep or at its pose): a new pair queues an entry.
  void Touch(Collider& mover, Collider& other);
  // mover was tested at its final pose and overlaps exactly `overlapping`:
  // its other pairs have ended, but for partners `decidesLater` names (their
  // own test, still to come, ends the pair or keeps it).
  void Retain(const Collider& mover, const std::vector<Collider*>& overlapping,
              bool (*decidesLater)(const Collider&));
  // The collider left the world: its pairs end (queued entries are dropped when sent).
  void Forget(const Collider& c);
  // Sends the queued entries. Entries queued by the callbacks wait for the next call.
  void Dispatch();

  bool HasPending() const { return !pending_.empty(); }

private:
  struct Entry {
    Ref<Collider> mover;
    Ref<Collider> other;
    std::uint64_t moverSerial;
    std::uint64_t otherSerial;
  };
  static void Deliver(GameObject& receiver, Collider& other);
  void Unpair(const Collider& a, const Collider& b);

  // The pairs inside, kept from both sides: a collider's test looks at its
  // own partners only, so its cost does not grow with the pairs elsewhere in
  // the level (a long level holds thousands of resting ones).
  // Lists and map nodes come from the block pool: colliders met for the
  // first time (each coin, each good) take no heap allocation once a run has
  // warmed the pool.
  using PartnerList = std::vector<const Collider*, BlockPoolAllocator<const Collider*>>;
  using PartnerMap = std::unordered_map<const Collider*, PartnerList, std::hash<const Collider*>,
                                        std::equal_to<const Collider*>,
                                        BlockPoolAllocator<std::pair<const Collider* const, PartnerList>>>;
  PartnerMap partners_;
  std::vector<Entry> pending_;
  // The batch being sent: swapped with pending_ and kept, so both keep their
  // room and queuing an entry allocates nothing after the first few.
  std::vector<Entry> sending_;
  bool dispatching_ = false;
};

}  // namespace eng
