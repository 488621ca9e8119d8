#pragma once
// Base of everything that lives in a scene (objects and components) and the
// handle type that tests as absent once its target has been destroyed.

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

// Thrown where the game would dereference an absent object: a handle whose
// target is gone, or a missing manager. It carries a description of what was absent.
class NullReference : public std::runtime_error {
public:
  explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

class Object {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Shared with every handle; it dies with the object, so handles expire.
  virtual std::weak_ptr<const int> LifeToken() const { return life_; }

private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// A non-owning handle. It reads as null once the target has been destroyed
// (at the end of the frame in which Destroy was called).
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  T& Deref() const {
    T* p = Get();
    if (!p) throw NullReference("reference to a destroyed or unset object");
    return *p;
  }
  // The raw pointer even when expired: only for identity tests (remapping).
  T* Raw() const { return ptr_; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace eng
