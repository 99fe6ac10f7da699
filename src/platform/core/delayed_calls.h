#pragma once
// Calls of a component's registered operation by name after a delay of scaled
// game time ("call Fire in 3 seconds"). Cancellable per name or per component.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class Component;

struct TimeState;

class DelayedCalls {
public:
    explicit DelayedCalls(const TimeState& time) : time_(time) {}

    void Schedule(Component& target, std::string_view operation, float delaySeconds);
    void Cancel(const Component& target, std::string_view operation);
    void Cancel(const Component& target);
    bool IsPending(const Component& target, std::string_view operation) const;

    // Runs every call that is due now, in due order.
    void RunDue();

private:
    struct Call {
        double due;
        std::uint64_t sequence;
        Handle<Component> target;
        std::string operation;
    };
    std::vector<Call> calls_;  // kept sorted by (due, sequence); the list stays short
    std::uint64_t sequence_ = 0;
    const TimeState& time_;
};

}  // namespace engine
