/*
 * Runs coroutines for components on one thread of control. Start moves a routine's frame into a
 * slot and runs it at once until it first waits; each wait files the routine's id under next
 * frame, a timer or a condition, and ResumeDue later picks up those that are due. Ids carry a
 * slot's generation, so an id left in a wait list after its routine ended is simply not found.
 * Child routines have slots of their own but share the root id of the top-level routine, which
 * carries the owner, the stop flag and the error report.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <queue>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {

namespace detail {
// Destroying a frame by any path gives its slot back here; a routine that was never started has no
// scheduler and nothing to release.
PromiseBase::~PromiseBase() {
    if (scheduler) scheduler->Release(*this);
}
}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    return Engine::HasCurrent() && Engine::Current().scheduler().IsRunning(id_);
}

// Bookkeeping for one coroutine frame, top-level or child. `owner`, `stopped` and `running` are
// kept on the top-level slot, while `condition` belongs to whichever frame is waiting.
struct Scheduler::Slot {
    co::coroutine_handle<> handle;
    detail::PromiseBase* promise = nullptr;
    std::uint32_t generation = 1;
    Handle<Component> owner;
    bool topLevel = false;
    bool stopped = false;
    bool running = false;  // top level: it or one of its children is executing
    std::function<bool()> condition;
};

struct Scheduler::Timer {
    double wake;
    std::uint64_t sequence;
    RoutineId id;
    // With std::greater this puts the earliest wake time on top of the heap; equal times go by
    // sequence, so timers due together resume in the order they were made.
    bool operator>(const Timer& o) const { return wake != o.wake ? wake > o.wake : sequence > o.sequence; }
};

struct Scheduler::Impl {
    using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<>>;
    // Slot 0 is a placeholder that is never handed out, so index 0 can mean "no routine".
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<std::uint32_t> freeSlots;
    TimerHeap scaledTimers, realTimers;
    std::vector<RoutineId> nextFrame, resuming, conditions, polling, deferredStops;
    std::uint64_t sequence = 0;
    std::uint64_t frameSequence = 0;  // timers made from here on wait for the next frame
    const TimeState* time = nullptr;
    co::coroutine_handle<> transfer;  // set by a frame as it suspends, run next by Resume
    bool shuttingDown = false;
    std::function<void(Component*, const char*)> reportError;

    // Pointers returned here last only until the next Acquire, which may grow the table and move
    // the slots.
    Slot* Get(RoutineId id) {
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.generation == id.generation && s.handle ? &s : nullptr;
    }
    RoutineId Acquire(co::coroutine_handle<> h, detail::PromiseBase& promise) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].handle = h;
        slots[index].promise = &promise;
        return RoutineId{index, slots[index].generation};
    }
};

Scheduler::Scheduler(const TimeState& time, std::function<void(Component*, const char*)> reportError)
    : impl_(std::make_unique<Impl>()) {
    impl_->time = &time;
    impl_->reportError = std::move(reportError);
}

Scheduler::~Scheduler() {
    // Makes Release return early, so frames destroyed below do not reset slots while the loop
    // walks them.
    impl_->shuttingDown = true;
    for (auto& s : impl_->slots)
        if (s.topLevel && s.handle) std::exchange(s.handle, {}).destroy();
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // From here the frame belongs to the scheduler and is destroyed by Finish or by the
    // scheduler's destructor; an empty routine gives an empty handle.
    auto h = routine.release();
    if (!h) return {};
    auto& p = h.promise();
    p.scheduler = this;
    p.id = impl_->Acquire(h, p);
    p.root = p.id;
    Slot& slot = impl_->slots[p.id.index];
    slot.owner = &owner;
    slot.topLevel = true;
    ++liveTopLevel_;
    owner.routines_.push_back(p.id);
    // Copied because Resume may run the routine to its end, which destroys the frame and `p` with
    // it.
    const RoutineId id = p.id;
    Resume(id, h);
    return IsRunning(id) ? RoutineHandle(id) : RoutineHandle();
}

// `rootId` names the top-level routine for the bookkeeping, while `h` is the frame to continue,
// which may be a child deep inside it. Frames hand over through `transfer` and are resumed from
// this loop, so a long chain of them does not deepen the stack.
void Scheduler::Resume(RoutineId rootId, co::coroutine_handle<> h) {
    Slot* root = impl_->Get(rootId);
    if (!root || root->stopped) return;
    root->running = true;
    // Nested starts run their own loop to the end before the outer frame can
    // transfer again, so one field is enough.
    for (co::coroutine_handle<> next = h; next; next = std::exchange(impl_->transfer, {})) {
        impl_->transfer = {};
        next.resume();
    }
    root = impl_->Get(rootId);  // the slot table may have grown
    if (!root) return;  // the routine released itself while it ran
    root->running = false;
    if (root->stopped) {
        Finish(rootId);
    } else if (root->handle.done()) {
        // Reported before Finish, which destroys the promise and the slot that names the owner.
        if (auto error = root->promise->error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                impl_->reportError(root->owner.get(), e.what());
            } catch (...) {
                impl_->reportError(root->owner.get(), "unknown error");
            }
        }
        Finish(rootId);
    }
}

void Scheduler::Finish(RoutineId rootId) {
    Slot* root = impl_->Get(rootId);
    if (!root) return;
    if (Component* owner = root->owner.get()) {
        auto& list = owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), rootId), list.end());
    }
    --liveTopLevel_;
    // Copied out of the slot, because destroying the frame leads to Release, which resets that
    // slot.
    auto h = root->handle;
    h.destroy();  // releases the slot through the promise
}

void Scheduler::Stop(RoutineId id) {
    Slot* s = impl_->Get(id);
    // Ids of child routines are ignored, and a second stop does nothing.
    if (!s || !s->topLevel || s->stopped) return;
    s->stopped = true;
    if (!s->running) Finish(id);  // a running routine ends when it next suspends
}

void Scheduler::StopAll(Component& owner) {
    // Works on a copy, since Finish erases ids from the owner's list during the loop.
    const auto ids = owner.routines_;
    for (RoutineId id : ids) Stop(id);
}

// True also while the routine is waiting; the slot's own `running` flag covers only the time it
// executes.
bool Scheduler::IsRunning(RoutineId id) const {
    const Slot* s = impl_->Get(id);
    return s && s->topLevel && !s->stopped;
}

void Scheduler::WaitTimer(detail::PromiseBase& p, co::coroutine_handle<>, double seconds, bool scaled) {
    auto& heap = scaled ? impl_->scaledTimers : impl_->realTimers;
    // The wake time is absolute on the chosen clock: 2 seconds asked for at time 10 gives 12.
    const double now = scaled ? impl_->time->time : impl_->time->unscaledTime;
    heap.push(Timer{now + seconds, impl_->sequence++, p.id});
}

void Scheduler::WaitFrame(detail::PromiseBase& p, co::coroutine_handle<>) { impl_->nextFrame.push_back(p.id); }

void Scheduler::WaitCondition(detail::PromiseBase& p, co::coroutine_handle<>, std::function<bool()> c) {
    impl_->slots[p.id.index].condition = std::move(c);
    impl_->conditions.push_back(p.id);
}

void Scheduler::AttachChild(detail::PromiseBase& parent, detail::PromiseBase& child, co::coroutine_handle<> h) {
    child.scheduler = this;
    child.id = impl_->Acquire(h, child);
    // Copying the parent's root, not its id, gives every nesting level the same top-level id.
    child.root = parent.root;
}

void Scheduler::Transfer(co::coroutine_handle<> next) noexcept { impl_->transfer = next; }

void Scheduler::Release(detail::PromiseBase& p) {
    if (impl_->shuttingDown) return;
    if (p.id.index == 0 || p.id.index >= impl_->slots.size()) return;
    Slot& s = impl_->slots[p.id.index];
    if (s.generation != p.id.generation) return;
    s = Slot{};
    // A freed slot moves from generation 4 to 5, say, so ids with 4 still sitting in a heap or
    // list no longer match. A counter that wraps to 0 goes on to 1.
    s.generation = p.id.generation + 1 == 0 ? 1 : p.id.generation + 1;
    impl_->freeSlots.push_back(p.id.index);
}

void Scheduler::ResumeDue() {
    Impl& m = *impl_;
    const double scaledTime = m.time->time;
    const double unscaledTime = m.time->unscaledTime;
    const std::uint64_t cutoff = m.sequence;  // timers made while resuming wait for a later frame

    m.resuming.clear();
    // Swapping leaves an empty live list for waits made during this pass. The resume order is
    // next-frame waits, scaled timers, real timers, then conditions.
    std::swap(m.resuming, m.nextFrame);
    for (auto* heap : {&m.scaledTimers, &m.realTimers}) {
        const double now = heap == &m.scaledTimers ? scaledTime : unscaledTime;
        while (!heap->empty() && heap->top().wake <= now && heap->top().sequence < cutoff) {
            m.resuming.push_back(heap->top().id);
            heap->pop();
        }
    }
    m.polling.clear();
    std::swap(m.polling, m.conditions);
    for (RoutineId id : m.polling) {
        Slot* s = m.Get(id);
        if (!s) continue;
        bool ready = false;
        try {
            ready = s->condition();
        } catch (const std::exception& e) {
            Slot* root = m.Get(Root(id));
            m.reportError(root ? root->owner.get() : nullptr, e.what());
            // A condition that throws ends the whole top-level routine, even when a child was
            // waiting on it.
            Stop(Root(id));
            continue;
        }
        if (ready) {
            s->condition = nullptr;
            m.resuming.push_back(id);
        } else {
            m.conditions.push_back(id);
        }
    }
    // Resume from a copy: resuming may schedule new waits into the live lists.
    const std::vector<RoutineId> batch = m.resuming;
    for (RoutineId id : batch) {
        // Looked up again for each id, because an earlier routine in the batch may have stopped
        // this one or moved the slot table.
        Slot* s = m.Get(id);
        if (!s) continue;  // stopped or destroyed since it began waiting
        Resume(Root(id), s->handle);
    }
}

RoutineId Scheduler::Root(RoutineId id) const {
    const Slot* s = impl_->Get(id);
    if (!s) return {};
    return s->topLevel ? id : s->promise->root;
}

}  // namespace engine
