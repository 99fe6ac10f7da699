// The frame loop's pacing, on a simulated clock: each frame waits for the
// moment the pacer gives (waking a little late, as a sleep does), works for
// its time, and asks for the next start.

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/frame_pacer.h"

namespace engine {
namespace {

using Ms = std::chrono::duration<double, std::milli>;
using Clock = FramePacer::Clock;

Clock::duration Millis(double ms) { return std::chrono::duration_cast<Clock::duration>(Ms(ms)); }

// The start of every frame after the first (the load's, ending at 0), in ms.
std::vector<double> Starts(FramePacer& pacer, const std::vector<double>& workMs, double oversleepMs) {
    const Clock::time_point zero{};
    Clock::time_point next = pacer.NextStart(zero);
    Clock::time_point now = zero;
    std::vector<double> starts;
    for (double work : workMs) {
        const Clock::time_point start = next > now ? next + Millis(oversleepMs) : now;
        starts.push_back(Ms(start - zero).count());
        now = start + Millis(work);
        next = pacer.NextStart(now);
    }
    return starts;
}

std::vector<double> Work(int frames, double ms) { return std::vector<double>(static_cast<std::size_t>(frames), ms); }

TEST(FramePacerTest, FramesStartingInASecondByWorkload) {
    const auto withOne = [](double ms) {
        std::vector<double> w = Work(80, 5);
        w[10] = ms;
        return w;
    };
    struct Case {
        const char* name;
        std::vector<double> workMs;
        double oversleepMs;
        int frames;  // started in the first second
    } cases[] = {
        {"light frames, exact sleep", Work(80, 5), 0, 60},
        // Sleeping until each frame's start + period made 59 of these and of the next two.
        {"light frames, sleep wakes 0.3 ms late", Work(80, 5), 0.3, 60},
        {"frames that nearly fill the period", Work(80, 16), 0.5, 60},
        {"one frame 8 ms over", withOne(25), 0.3, 60},
        {"one 100 ms frame: its lost time is not made up", withOne(100), 0.3, 55},
        {"every frame over the period: back to back", Work(80, 20), 0.3, 50},
    };
    for (const Case& c : cases) {
        FramePacer pacer(60);
        int started = 0;
        // A start at 1000 ms belongs to the next second.
        for (double t : Starts(pacer, c.workMs, c.oversleepMs)) started += t < 999.9;
        EXPECT_EQ(started, c.frames) << c.name;
    }
}

TEST(FramePacerTest, ALateFrameIsMadeUpOnlyWithinAPeriod) {
    const double period = 1000.0 / 60;
    struct Case {
        double lateWorkMs;
        bool backOnGrid;  // by the third frame after it
    } cases[] = {{25, true}, {33, true}, {40, false}, {150, false}};
    for (const Case& c : cases) {
        FramePacer pacer(60);
        std::vector<double> work = Work(20, 5);
        work[5] = c.lateWorkMs;
        const std::vector<double> s = Starts(pacer, work, 0);
        EXPECT_DOUBLE_EQ(s[6], s[5] + c.lateWorkMs) << c.lateWorkMs << " ms: the next frame starts at once";
        if (c.backOnGrid) {
            EXPECT_NEAR(s[8], 8 * period, 1e-3) << c.lateWorkMs << " ms";
        } else {
            // Re-anchored: one period after the late frame's end, never two frames at once.
            EXPECT_NEAR(s[7], s[6] + period, 1e-3) << c.lateWorkMs << " ms";
            EXPECT_NEAR(s[12], s[6] + 6 * period, 1e-3) << c.lateWorkMs << " ms";
        }
    }
}

TEST(FramePacerTest, ANewRateStartsANewGrid) {
    FramePacer pacer(60);
    const Clock::time_point zero{};
    EXPECT_EQ(pacer.NextStart(zero), zero);
    EXPECT_EQ(pacer.NextStart(zero + Millis(4)), zero + pacer.period());
    pacer.SetRate(30);
    EXPECT_EQ(pacer.rate(), 30);
    const Clock::time_point end = zero + Millis(20);
    EXPECT_EQ(pacer.NextStart(end), end) << "the first frame at the new rate anchors it";
    EXPECT_EQ(pacer.NextStart(end + Millis(5)), end + pacer.period());
    EXPECT_NEAR(Ms(pacer.period()).count(), 1000.0 / 30, 1e-3);
    pacer.SetRate(0);
    EXPECT_EQ(pacer.rate(), 1) << "a rate below one a second is one";
}

}  // namespace
}  // namespace engine
