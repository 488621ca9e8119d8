#pragma once
// One named pool of reusable copies of a template object. A caller gives a
// copy back by deactivating it: inactive copies count as free.
//
// `queue` holds every copy the pool ever made, oldest at the head. Only the
// head is examined when a copy is asked for (see AvailableObject), so a
// request is constant work. The queue is a ring in a vector: reusing the
// head only moves `head_` on, so a steady pool allocates nothing.

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"
#include "pools/pool_type.h"

class Pool {
public:
  int size = 1;                        // copies made at set-up
  PoolType poolType = PoolType::Obj;   // where the pool holder is placed
  eng::Ref<eng::Transform> parent;     // parent of new copies
  bool repeat = false;                 // the reuse rule, see AvailableObject

  static void Reflect(eng::StructBuilder<Pool>& b);
  std::string Validate() const;

  eng::GameObject* Template() const { return template_.Get(); }
  void SetTemplate(eng::GameObject* t) { template_ = t; }
  // Every copy made so far, handed out or free.
  int runTimeSize() const { return static_cast<int>(queue.size()); }

  // Sets the pool up: a new queue of `size` copies under `parentTransform`
  // (a null argument keeps the stored parent).
  void Initialize(eng::Transform* parentTransform);
  eng::GameObject& PreparedObject();
  eng::GameObject& PreparedObject(const eng::Vec3& pos);
  eng::GameObject& PreparedObject(const eng::Vec3& pos, const eng::Quat& rotation);
  eng::GameObject& PreparedObject(const eng::Vec3& pos, const eng::Quat& rotation, const eng::Vec3& localScale);
  // Deactivates every copy; the queue stays as it is.
  void DesAll();

private:
  eng::GameObject& Copy();
  // repeat true: the head is reused when free, otherwise a new copy is made.
  // repeat false: the head is taken over when in use, otherwise a new copy
  // is made. Either way the chosen copy moves to the tail.
  eng::GameObject& AvailableObject();

  eng::Ref<eng::GameObject> template_;
  std::vector<eng::Ref<eng::GameObject>> queue;  // the ring, its head at head_
  size_t head_ = 0;
  bool initialized_ = false;
};
