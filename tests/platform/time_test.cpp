/*
 * Runs frames of chosen lengths and checks how the clock turns them into fixed steps, scaled and
 * unscaled time. A component counts its FixedUpdate calls, and the tests compare that count after
 * a run of frames. Time short of a whole 0.02 s step carries over, so a count depends on the
 * frames before it.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/time.h"

namespace engine::testing {
namespace {

struct StepCounter : Component {
    int steps = 0;
    float deltaSeen = 0;
    void FixedUpdate() override {
        ++steps;
        deltaSeen = Time::deltaTime();
    }
};

class TimeTest : public EngineTest {};

TEST_F(TimeTest, PhysicsStepsFollowTheAccumulator) {
    struct Case {
        float frame;
        int frames;
        int steps;
    } cases[] = {{1.0f / 60, 60, 50}, {0.02f, 10, 10}, {0.05f, 2, 5}, {0.01f, 3, 1}};
    for (const Case& c : cases) {
        // A new engine for each case, so no leftover time passes between them. With 0.05 s frames
        // the first runs 2 steps and keeps 0.01, and the second has 0.06 and runs 3.
        Engine e{EngineConfig{}};
        Scene& s = e.world().CreateScene("S");
        auto& counter = e.world().AddRoot(s, std::make_unique<Object>("O")).AddComponent<StepCounter>();
        for (int i = 0; i < c.frames; ++i) e.Frame(c.frame);
        EXPECT_EQ(counter.steps, c.steps) << "frame " << c.frame << " x" << c.frames;
        if (counter.steps) {
            EXPECT_FLOAT_EQ(counter.deltaSeen, 0.02f) << "frame time inside a step is the step";
        }
    }
}

TEST_F(TimeTest, TimeScaleZeroStopsStepsAndScaledTime) {
    auto& counter = Make("O").AddComponent<StepCounter>();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(counter.steps, 0);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_NEAR(Time::unscaledTime(), 0.5, 1e-6);
    EXPECT_EQ(Time::frameCount(), 30);
    Time::SetTimeScale(2);
    Frames(1, 0.02f);
    // The scale applies before the steps are counted: 0.02 s doubled is 0.04 s, two steps.
    EXPECT_EQ(counter.steps, 2);
    EXPECT_NEAR(Time::time(), 0.04, 1e-6);
}

TEST_F(TimeTest, OneFrameIsCapped) {
    Frames(1, 5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
}

TEST_F(TimeTest, AHugeFrameRunsAtMostTheStepCapAndDropsTheRest) {
    auto& counter = Make("O").AddComponent<StepCounter>();
    engine().time().maximumDeltaTime = 1e20f;  // as the headless runner lifts it for long simulated frames
    Frames(1, 1e20f);
    EXPECT_EQ(counter.steps, kMaxPhysicsStepsPerFrame);
    // Had the rest of the huge frame been kept, this short one would run up to the cap again
    // instead of one step.
    Frames(1, 0.02f);
    EXPECT_EQ(counter.steps, kMaxPhysicsStepsPerFrame + 1) << "the dropped time does not come back";
}

TEST_F(TimeTest, FrameRateTarget) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(engine().time().targetFrameRate, 60);
}

}  // namespace
}  // namespace engine::testing
