#pragma once
// A callback bound to a receiver and one of its operations. Two callbacks are
// equal when both receiver and operation are equal, so that a freshly built
// callback removes the one registered earlier:
//   center.AddEventListener(name, Callback<>(this, &Station::PlayParticle));
//   center.RemoveEventListener(name, Callback<>(this, &Station::PlayParticle));
// A callback made from a plain function object equals only its own copies.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeindex>

template <class... Args>
class Callback {
public:
  Callback() = default;

  template <class R, class C>
  Callback(R* receiver, void (C::*operation)(Args...))
      : receiver_(receiver), type_(typeid(operation)), fn_([receiver, operation](Args... a) { (receiver->*operation)(a...); }) {
    static_assert(sizeof(operation) <= sizeof(operation_), "operation pointer too large");
    std::memcpy(operation_.data(), &operation, sizeof(operation));
  }

  explicit Callback(std::function<void(Args...)> fn) : type_(typeid(void)), fn_(std::move(fn)) {
    static std::uint64_t next = 1;
    id_ = next++;
  }

  void operator()(Args... a) const { fn_(a...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.receiver_ == b.receiver_ && a.type_ == b.type_ && a.operation_ == b.operation_ && a.id_ == b.id_;
  }

private:
  const void* receiver_ = nullptr;
  std::type_index type_ = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> operation_{};
  std::uint64_t id_ = 0;
  std::function<void(Args...)> fn_;
};

using Action = Callback<>;
