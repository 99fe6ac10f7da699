#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink(float seconds) {
//       co_await WaitForSeconds(seconds);   // scaled game time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       int n = co_await CountParts();      // a child routine producing a value
//   }
//   StartCoroutine(Blink(2));
//
// The first segment runs inside StartCoroutine. A routine ends when it
// returns, when it is stopped, or when its component's object is deactivated
// or destroyed. An error inside a routine ends that routine and is logged.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/coroutine_support.h"
#include "platform/core/handle.h"

namespace engine {

class Scheduler;
struct TimeState;

struct RoutineId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(RoutineId, RoutineId) = default;
};

namespace detail {

struct PromiseBase {
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase();
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // The parent resumes from the scheduler's loop, not from here.
        template <class P>
        void await_suspend(co::coroutine_handle<P> self) noexcept {
            auto& p = self.promise();
            if (p.continuation) p.scheduler->Transfer(p.continuation);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    Scheduler* scheduler = nullptr;
    RoutineId id;            // this frame's scheduler slot (top level and children)
    RoutineId root;          // the top-level routine this frame runs under
    co::coroutine_handle<> continuation;  // the parent awaiting this one
    std::exception_ptr error;
};

}  // namespace detail

// A routine whose co_await produces a value of type T.
template <class T>
class RoutineOf;

// A routine that produces nothing: the type a component's timed routine returns.
class Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        void return_void() {}
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // co_await a child routine: runs it now, resumes the parent when it ends.
    auto operator co_await() && noexcept;

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

template <class T>
class RoutineOf {
public:
    struct promise_type : detail::PromiseBase {
        RoutineOf get_return_object() { return RoutineOf(Handle::from_promise(*this)); }
        void return_value(T v) { value = std::move(v); }
        std::optional<T> value;
    };
    using Handle = co::coroutine_handle<promise_type>;

    explicit RoutineOf(Handle h) : handle_(h) {}
    RoutineOf(RoutineOf&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    RoutineOf& operator=(RoutineOf&&) = delete;
    ~RoutineOf() {
        if (handle_) handle_.destroy();
    }

    auto operator co_await() && noexcept;

private:
    Handle handle_;
};

// Resumes after `seconds` of scaled game time (not while the time scale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of real (unscaled) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

inline WaitUntil WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

// What StartCoroutine returns: names one running top-level routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineId id) : id_(id) {}
    RoutineId id() const { return id_; }
    bool IsRunning() const;

private:
    RoutineId id_;
};

// Runs the routines of one engine. Waiting routines sit in a timer heap or a
// list; a routine waiting on a long timer costs nothing per frame.
class Scheduler {
public:
    Scheduler(const TimeState& time, std::function<void(Component*, const char*)> reportError);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the routine, runs its first segment and keeps it if it is not done.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Component& owner);
    bool IsRunning(RoutineId id) const;

    // Step 5 of the frame: resumes every routine whose wait is over.
    void ResumeDue();
    std::size_t runningCount() const { return liveTopLevel_; }

    // Used by the awaitables.
    void WaitTimer(detail::PromiseBase& p, co::coroutine_handle<> h, double seconds, bool scaled);
    void WaitFrame(detail::PromiseBase& p, co::coroutine_handle<> h);
    void WaitCondition(detail::PromiseBase& p, co::coroutine_handle<> h, std::function<bool()> c);
    void AttachChild(detail::PromiseBase& parent, detail::PromiseBase& child, co::coroutine_handle<> h);
    // The frame to run once the current one suspends: a child awaited or a
    // parent whose child ended. Resume runs these in a loop (a trampoline), so
    // no platform needs tail calls for symmetric transfer.
    void Transfer(co::coroutine_handle<> next) noexcept;
    void Release(detail::PromiseBase& p);

private:
    struct Slot;
    struct Timer;
    struct Impl;
    void Resume(RoutineId root, co::coroutine_handle<> h);
    void Finish(RoutineId root);
    RoutineId Root(RoutineId id) const;
    std::unique_ptr<Impl> impl_;
    std::size_t liveTopLevel_ = 0;
};

// ---- template definitions ----

template <class P>
void WaitForSeconds::await_suspend(co::coroutine_handle<P> h) {
    h.promise().scheduler->WaitTimer(h.promise(), h, seconds, true);
}
template <class P>
void WaitForSecondsRealtime::await_suspend(co::coroutine_handle<P> h) {
    h.promise().scheduler->WaitTimer(h.promise(), h, seconds, false);
}
template <class P>
void NextFrame::await_suspend(co::coroutine_handle<P> h) {
    h.promise().scheduler->WaitFrame(h.promise(), h);
}
template <class P>
void WaitUntil::await_suspend(co::coroutine_handle<P> h) {
    h.promise().scheduler->WaitCondition(h.promise(), h, std::move(condition));
}

namespace detail {
template <class ChildHandle>
struct ChildAwaiter {
    ChildHandle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    void await_suspend(co::coroutine_handle<P> parent) noexcept {
        auto& pp = parent.promise();
        pp.scheduler->AttachChild(pp, child.promise(), child);
        child.promise().continuation = parent;
        pp.scheduler->Transfer(child);
    }
    void Rethrow() const {
        if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
};
}  // namespace detail

inline auto Routine::operator co_await() && noexcept {
    struct Awaiter : detail::ChildAwaiter<Handle> {
        void await_resume() const { Rethrow(); }
    };
    return Awaiter{{handle_}};
}

template <class T>
auto RoutineOf<T>::operator co_await() && noexcept {
    struct Awaiter : detail::ChildAwaiter<Handle> {
        T await_resume() const {
            this->Rethrow();
            return std::move(*this->child.promise().value);
        }
    };
    return Awaiter{{handle_}};
}

}  // namespace engine
