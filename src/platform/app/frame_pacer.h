#pragma once
// Paces a frame loop to a steady rate. Each deadline is the previous one plus
// one period, so the sleep's overshoot and the loop's own time do not stretch
// every frame past the period (sleeping until "start + period" never reaches
// its rate). A frame late by less than a period is made up by starting the
// next one at once; a frame later than that re-anchors the grid at its end
// instead of bursting frames to catch up.
//
// The caller owns the clock: it passes the moment a frame's work ended and
// waits until the moment returned, so the logic is tested without sleeping.

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int framesPerSecond) { SetRate(framesPerSecond); }

    // A new rate (at least 1 a second) starts a new grid at the next frame.
    void SetRate(int framesPerSecond);
    int rate() const { return rate_; }
    Clock::duration period() const { return period_; }

    // The moment the next frame may start, given that this frame's work ended `now`:
    // `now` itself when the frame is late (no wait).
    Clock::time_point NextStart(Clock::time_point now);

private:
    int rate_ = 0;
    Clock::duration period_{};
    std::optional<Clock::time_point> deadline_;  // the grid's last point
};

}  // namespace engine
