/*
 * Keeps pending calls sorted by due time, then by scheduling order, so RunDue only has to look at
 * the front. The operation name is resolved when the call runs, so an unknown name is reported
 * then and not by Schedule.
 */
#include "platform/core/delayed_calls.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

void DelayedCalls::Schedule(Component& target, std::string_view operation, float delaySeconds) {
    // A negative delay counts as zero: at time 10, a delay of 3 is due at 13 and a delay of -1 at
    // 10.
    Call call{time_.time + std::max(0.0f, delaySeconds), sequence_++, &target, std::string(operation)};
    auto at = std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    calls_.insert(at, std::move(call));
}

void DelayedCalls::Cancel(const Component& target, std::string_view operation) {
    // A call whose target is gone doesn't match here; RunDue drops it when it comes due.
    std::erase_if(calls_, [&](const Call& c) { return c.target.get() == &target && c.operation == operation; });
}

void DelayedCalls::Cancel(const Component& target) {
    std::erase_if(calls_, [&](const Call& c) { return c.target.get() == &target; });
}

bool DelayedCalls::IsPending(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.target.get() == &target && c.operation == operation; });
}

void DelayedCalls::RunDue() {
    const double scaledTime = time_.time;
    // If sequence_ is 7 here, calls 0 to 6 may run. A zero-delay call made by one of them gets 7
    // and sorts behind the older due calls, so stopping at it skips none.
    const std::uint64_t cutoff = sequence_;  // calls scheduled now wait for a later frame
    while (!calls_.empty() && calls_.front().due <= scaledTime && calls_.front().sequence < cutoff) {
        // Taken out before it runs, because the operation may itself schedule or cancel and so
        // change calls_.
        Call call = std::move(calls_.front());
        calls_.erase(calls_.begin());
        Component* target = call.target.get();
        if (!target) continue;
        World& world = Engine::Current().world();
        const OperationInfo* op = target->type() ? target->type()->FindOperation(call.operation, ArgKind::None)
                                                 : nullptr;
        if (!op) {
            Engine::Current().log().Error("Trying to Invoke method: " + target->TypeName() + "." + call.operation +
                                          " couldn't be called.");
            continue;
        }
        world.Guarded(*target, call.operation.c_str(), [&] { op->Call(*target, Argument{}); });
    }
}

}  // namespace engine
