#pragma once
// The coroutine support header under one name. The browser build's libc++
// (emscripten's clang 14) has the coroutine types only in
// <experimental/coroutine>; every other toolchain here has <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
