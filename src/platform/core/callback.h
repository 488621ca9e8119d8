#pragma once
// A move-only `void()` callable that keeps small closures inside itself.
// std::function puts any closure holding more than two pointers on the heap,
// and a tween's completion callback (a coin flying to the counter holds a
// Ref to it) is made for every coin of a run; here closures up to 48 bytes
// sit in the callback itself and larger ones in a block of the block pool.
// An empty std::function or null function pointer makes an empty callback.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/block_pool.h"

namespace eng {

class Callback {
public:
  static constexpr std::size_t kInline = 48;

  Callback() = default;
  Callback(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_v<std::decay_t<F>&>)
  Callback(F&& f) {
    using D = std::decay_t<F>;
    static_assert(alignof(D) <= alignof(std::max_align_t), "an over-aligned closure");
    if constexpr (requires(const D& d) { static_cast<bool>(d); }) {
      if (!static_cast<bool>(f)) return;
    }
    if constexpr (sizeof(D) <= kInline && std::is_nothrow_move_constructible_v<D>) {
      ::new (static_cast<void*>(store_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      void* block = BlockPoolAllocate(sizeof(D));
      try {
        ::new (block) D(std::forward<F>(f));
      } catch (...) {
        BlockPoolFree(block, sizeof(D));
        throw;
      }
      *reinterpret_cast<void**>(store_) = block;
      ops_ = &kPooledOps<D>;
    }
  }
  Callback(Callback&& other) noexcept { Take(other); }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  Callback& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  ~Callback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calling an empty callback does nothing.
  void operator()() {
    if (ops_) ops_->invoke(store_);
  }

private:
  struct Ops {
    void (*invoke)(void* store);
    void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* store) noexcept;
  };

  template <class D>
  static constexpr Ops kInlineOps = {
      [](void* s) { (*static_cast<D*>(s))(); },
      [](void* from, void* to) noexcept {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* s) noexcept { static_cast<D*>(s)->~D(); },
  };
  template <class D>
  static constexpr Ops kPooledOps = {
      [](void* s) { (**static_cast<D**>(s))(); },
      [](void* from, void* to) noexcept { *static_cast<void**>(to) = *static_cast<void**>(from); },
      [](void* s) noexcept {
        D* d = *static_cast<D**>(s);
        d->~D();
        BlockPoolFree(d, sizeof(D));
      },
  };

  void Take(Callback& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.store_, store_);
    ops_ = std::exchange(other.ops_, nullptr);
  }
  void Reset() noexcept {
    if (ops_) std::exchange(ops_, nullptr)->destroy(store_);
  }

  alignas(std::max_align_t) unsigned char store_[kInline];
  const Ops* ops_ = nullptr;
};

}  // namespace eng
