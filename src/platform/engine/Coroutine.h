// The coroutine machinery the routines are built on, under one set of names
// whichever C++ library the build has: the standard <coroutine> where the
// library ships it, and the older <experimental/coroutine> otherwise (the
// browser build's library), whose types the compiler accepts for C++20
// coroutines just the same. Code that writes a coroutine type includes this
// header, not <coroutine>, and names `engine::coroutine_handle` and
// `engine::suspend_always`.
#pragma once

// A library with neither header fails at the standard include, naming it.
#if __has_include(<experimental/coroutine>) && !__has_include(<coroutine>)
#include <experimental/coroutine>
// The compiler finds the experimental types for every coroutine below and
// says they will go in a later release; this toolchain is pinned.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace engine {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine
#else
#include <coroutine>
namespace engine {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine
#endif
