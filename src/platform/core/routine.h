#pragma once
// Resumable routines on C++20 coroutines. A routine yields with
//   co_await NextFrame{};            resume next frame
//   co_await WaitForSeconds{1.5f};   resume once that much game time has passed
//   co_await WaitUntil{predicate};   resume in the first frame the predicate holds
// and is run by the scene's RoutineRunner on behalf of its owning component.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/block_pool.h"
#include "platform/core/coroutine.h"

namespace eng {

using RoutineId = std::uint64_t;

struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, Predicate };
  Kind kind = Kind::None;
  double until = 0.0;               // game or real time to reach
  std::function<bool()> predicate;  // for Kind::Predicate
  int fromFrame = 0;                // never resume in the frame of the yield
};

class Routine {
public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames from the block pool: routines start all through a run.
    static void* operator new(std::size_t bytes) { return BlockPoolAllocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) { BlockPoolFree(frame, bytes); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

// Current frame and clocks, read by the awaiters below when a routine yields.
struct RoutineClock {
  static int Frame();
  static double GameTime();
  static double RealTime();
};

namespace detail {
template <class Fill>
struct WaitAwaiter {
  Fill fill;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.fromFrame = RoutineClock::Frame();
    fill(w);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
  auto operator co_await() const {
    auto f = [](RoutineWait& w) { w.kind = RoutineWait::Kind::NextFrame; };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};

// Game time: stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  auto operator co_await() const {
    auto f = [s = seconds](RoutineWait& w) {
      w.kind = RoutineWait::Kind::Seconds;
      w.until = RoutineClock::GameTime() + s;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};

struct WaitForSecondsRealtime {
  float seconds;
  auto operator co_await() const {
    auto f = [s = seconds](RoutineWait& w) {
      w.kind = RoutineWait::Kind::RealSeconds;
      w.until = RoutineClock::RealTime() + s;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};

// Generic wait: tweens and other services build on it.
struct WaitUntil {
  std::function<bool()> predicate;
  auto operator co_await() const {
    auto f = [p = predicate](RoutineWait& w) {
      w.kind = RoutineWait::Kind::Predicate;
      w.predicate = p;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
  }
};

}  // namespace eng
