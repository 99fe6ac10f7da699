#include "platform/app/frame_pacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetRate(int framesPerSecond) {
    framesPerSecond = std::max(1, framesPerSecond);
    if (framesPerSecond == rate_) return;
    rate_ = framesPerSecond;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_));
    deadline_.reset();
}

FramePacer::Clock::time_point FramePacer::NextStart(Clock::time_point now) {
    // The first frame (the load's) anchors the grid at its end; the next one starts at once.
    if (!deadline_) return *(deadline_ = now);
    const Clock::time_point next = *deadline_ + period_;
    // Up to a period late, the next frame starts at once and the one after it is back on the
    // grid; later than that the debt is forgiven rather than paid back with a burst of frames.
    deadline_ = now - next > period_ ? now : next;
    return std::max(*deadline_, now);
}

}  // namespace engine
