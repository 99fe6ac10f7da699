// The scene scale's controller in a closed loop with a made-up machine: a
// frame costs a fixed part plus a part that grows with the scene's pixels,
// times how busy the machine is.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/dynamic_resolution.h"

namespace engine {
namespace {

constexpr double kBudget = 1.0 / 60;
constexpr float kLowQualityScale = 0.75f;

// At load 1 a frame at the low quality's scale takes 12 ms of the 16.7 allowed.
double FrameCost(float scale, double load) { return load * (0.002 + 0.018 * scale * scale); }

struct Phase {
    int frames;
    double load;
    double spikeSeconds = 0;  // one frame in the phase's middle takes this long
    double jitter = 0;        // frames vary by up to this share, about the load's cost
};

struct Played {
    std::vector<float> scales;  // before each frame
    int changes = 0;
    int firstChangeInLastPhase = -1;  // frames into the last phase
};

Played Play(const std::vector<Phase>& phases) {
    DynamicResolution controller;
    controller.SetCeiling(kLowQualityScale);
    Played run;
    int frame = 0;
    for (std::size_t p = 0; p < phases.size(); ++p) {
        const Phase& phase = phases[p];
        for (int i = 0; i < phase.frames; ++i, ++frame) {
            const float scale = controller.scale();
            double cost = FrameCost(scale, phase.load) * (1 + phase.jitter * ((frame * 7919) % 11 - 5) / 5.0);
            if (phase.spikeSeconds > 0 && i == phase.frames / 2) cost = phase.spikeSeconds;
            run.scales.push_back(scale);
            if (controller.Update(cost, kBudget) != scale) {
                ++run.changes;
                if (p + 1 == phases.size() && run.firstChangeInLastPhase < 0) run.firstChangeInLastPhase = i;
            }
        }
    }
    return run;
}

TEST(DynamicResolutionTest, FollowsTheMachinesLoad) {
    struct Case {
        const char* name;
        std::vector<Phase> phases;
        float finalScale;
        float lowestScale;
        int changes;
    } cases[] = {
        {"steady, with room", {{900, 1}}, 0.75f, 0.75f, 0},
        {"steady, jittery frames", {{900, 1, 0, 0.4}}, 0.75f, 0.75f, 0},
        {"a 200 ms frame (a load)", {{900, 1, 0.2}}, 0.75f, 0.75f, 0},
        {"a load right at the start", {{1, 1, 0.2}, {900, 1}}, 0.75f, 0.75f, 0},
        // Down to the highest scale whose frame fits (0.70 costs 17.3 ms here, 0.65 15.4 ms), and it stays.
        {"sustained overload", {{60, 1}, {1800, 1.6}}, 0.65f, 0.65f, 2},
        // 0.65 costs 14.4 ms here: jitter of 40 % stays under the budget on average.
        {"sustained overload, jittery frames", {{60, 1}, {1800, 1.5, 0, 0.4}}, 0.65f, 0.65f, 2},
        {"overload no scale can carry", {{60, 1}, {1800, 4}}, 0.5f, 0.5f, 5},
        {"recovery after the overload", {{60, 1}, {600, 1.6}, {1200, 1}}, 0.75f, 0.65f, 4},
    };
    for (const Case& c : cases) {
        const Played run = Play(c.phases);
        EXPECT_NEAR(run.scales.back(), c.finalScale, 1e-4) << c.name;
        EXPECT_NEAR(*std::min_element(run.scales.begin(), run.scales.end()), c.lowestScale, 1e-4) << c.name;
        EXPECT_EQ(run.changes, c.changes) << c.name << ": each step once, no see-saw";
    }
}

TEST(DynamicResolutionTest, StepsDownWithinAFewFramesAndUpOnlyAfterASecondOfRoom) {
    const Played down = Play({{60, 1}, {300, 1.6}});
    EXPECT_GE(down.firstChangeInLastPhase, 0);
    EXPECT_LE(down.firstChangeInLastPhase, 15) << "overloaded frames step down within a quarter of a second";
    const Played up = Play({{60, 1}, {600, 1.6}, {600, 1}});
    EXPECT_GE(up.firstChangeInLastPhase, 90) << "back up only after a second and a half of frames with room";
    EXPECT_LE(up.firstChangeInLastPhase, 120);
}

TEST(DynamicResolutionTest, TheCeilingIsTheQualitysScale) {
    DynamicResolution controller;
    controller.SetCeiling(kLowQualityScale);
    EXPECT_FLOAT_EQ(controller.scale(), kLowQualityScale) << "a new quality starts at its own scale";
    for (int i = 0; i < 600; ++i) controller.Update(0.001, kBudget);
    EXPECT_FLOAT_EQ(controller.scale(), kLowQualityScale) << "never above the quality's scale";
    for (int i = 0; i < 600; ++i) controller.Update(1.0, kBudget);
    EXPECT_FLOAT_EQ(controller.scale(), 0.5f) << "never below the floor";
    controller.SetCeiling(0.3f);
    EXPECT_FLOAT_EQ(controller.ceiling(), 0.5f) << "a ceiling under the floor is the floor";
}

}  // namespace
}  // namespace engine
