/*
 * Hands out copies of a template from a ring and makes a new one when the head does not fit the
 * reuse rule. Each PreparedObject overload builds on the simpler one, so a copy is activated first
 * and placed afterwards.
 */
#include "pools/pool.h"

#include "platform/core/scene.h"

using eng::GameObject;

std::string Pool::Validate() const {
  if (size < 0) return "size must not be negative";
  return "";
}

void Pool::Initialize(eng::Transform* parentTransform) {
  queue.clear();
  head_ = 0;
  if (parentTransform) parent = parentTransform;
  initialized_ = true;
  for (int i = 0; i < size; ++i) queue.emplace_back(&Copy());
}

GameObject& Pool::Copy() {
  GameObject& tmpl = template_.Deref();
  eng::Transform* p = parent.Get();
  GameObject& copy = tmpl.GetScene().Instantiate(tmpl, p);
  // A new copy starts inactive, which is what marks it as free.
  copy.SetActive(false);
  return copy;
}

GameObject& Pool::AvailableObject() {
  // A copy destroyed by someone else cannot be reused: drop it from the head.
  while (!queue.empty() && !queue[head_]) {
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(head_));
    // Erasing the last element leaves head_ one past the end, so it wraps to the front.
    if (head_ == queue.size()) head_ = 0;
  }
  if (!queue.empty()) {
    GameObject& head = *queue[head_];
    const bool free = !head.ActiveSelf();
    // Only the head is compared: with repeat true and the head still active, a free copy further
    // back is not looked for and the pool grows.
    if (repeat == free) {
      head_ = (head_ + 1) % queue.size();  // the head becomes the tail
      return head;
    }
  }
  // A new copy goes in at the tail, just before the head.
  GameObject& copy = Copy();
  queue.emplace(queue.begin() + static_cast<std::ptrdiff_t>(head_), &copy);
  // With [A, B, C] and the head at B, inserting D gives [A, D, B, C]; moving head_ from 1 to 2
  // keeps B as the head and makes D the tail.
  head_ = (head_ + 1) % queue.size();
  return copy;
}

// Without arguments a reused copy keeps the position, rotation and scale it last had.
GameObject& Pool::PreparedObject() {
  GameObject& go = AvailableObject();
  go.SetActive(true);
  return go;
}

GameObject& Pool::PreparedObject(const eng::Vec3& pos) {
  GameObject& go = PreparedObject();
  go.GetTransform().SetPosition(pos);
  return go;
}

GameObject& Pool::PreparedObject(const eng::Vec3& pos, const eng::Quat& rotation) {
  GameObject& go = PreparedObject(pos);
  go.GetTransform().SetRotation(rotation);
  return go;
}

GameObject& Pool::PreparedObject(const eng::Vec3& pos, const eng::Quat& rotation, const eng::Vec3& localScale) {
  GameObject& go = PreparedObject(pos, rotation);
  go.GetTransform().SetLocalScale(localScale);
  return go;
}

void Pool::DesAll() {
  if (!initialized_) return;
  for (auto& ref : queue)
    if (ref) ref->SetActive(false);
}
