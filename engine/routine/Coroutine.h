#pragma once
// The C++20 coroutine library names. Older libc++ (13, as the WebAssembly toolchain ships) has
// only <experimental/coroutine>; clang 14 takes those same types for C++20 coroutines, so they are
// brought into std and the code names std:: everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
