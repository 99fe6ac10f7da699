/*
 * Steps each tracked depth toward 1 for the held button and toward 0 for the others, and drops
 * entries that are back at rest; a button without an entry reads as 0.
 */
#include "platform/ui/press_motion.h"

#include <algorithm>

#include "platform/core/object.h"

namespace engine {

void PressMotion::Update(Object* held, float dt) {
    bool heldKnown = false;
    for (Moving& m : moving_) {
        const bool down = held && m.button.get() == held;
        heldKnown = heldKnown || down;
        m.depth = down ? std::min(1.0f, m.depth + dt / kDownSeconds) : std::max(0.0f, m.depth - dt / kUpSeconds);
    }
    // The held button stays even at depth 0, as when dt is 0.
    std::erase_if(moving_, [held](const Moving& m) { return !m.button.get() || (m.depth <= 0 && m.button.get() != held); });
    if (held && !heldKnown) moving_.push_back({Handle<Object>(held), std::min(1.0f, dt / kDownSeconds)});
}

float PressMotion::DepthOf(const Object& button) const {
    for (const Moving& m : moving_)
        if (m.button.get() == &button) return m.depth;
    return 0;
}

}  // namespace engine
