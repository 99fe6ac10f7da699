#pragma once
// One place that picks the coroutine header. Where the standard library lacks
// <coroutine> (emscripten's libc++ with clang 14), the few standard names the
// routines use are declared here over clang's coroutine builtins; clang looks
// them up in std, so the deprecated experimental header (which warns) stays out.
// Routines never return a handle from await_suspend (see Scheduler::Resume), so
// nothing here needs symmetric transfer.

#if __has_include(<coroutine>)
#include <coroutine>
#define GM_STD_COROUTINE 1
#else
#include <cstddef>
#include <memory>
#endif

#ifndef GM_STD_COROUTINE
namespace std {

template <class R, class... Args>
struct coroutine_traits {
    using promise_type = typename R::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h.frame_ = address;
        return h;
    }
    constexpr void* address() const noexcept { return frame_; }
    constexpr explicit operator bool() const noexcept { return frame_ != nullptr; }
    bool done() const { return __builtin_coro_done(frame_); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(frame_); }
    void destroy() const { __builtin_coro_destroy(frame_); }
    friend constexpr bool operator==(coroutine_handle a, coroutine_handle b) noexcept {
        return a.frame_ == b.frame_;
    }

protected:
    void* frame_ = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        return coroutine_handle(coroutine_handle<void>::from_address(address));
    }
    static coroutine_handle from_promise(Promise& promise) noexcept {
        return from_address(__builtin_coro_promise(std::addressof(promise), alignof(Promise), true));
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
    }

private:
    explicit coroutine_handle(coroutine_handle<void> untyped) noexcept : coroutine_handle<void>(untyped) {}
};

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif

namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
