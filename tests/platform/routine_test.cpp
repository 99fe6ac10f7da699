/*
 * Runs coroutines on a component and checks in which frame they resume, in what order, and what
 * ends them. The routines write what they do into a list of steps, often with the frame number; a
 * test starts them, moves time on by hand with Frames and compares the list. Since time passes
 * nowhere else, a step can be tied to an exact frame. Several tests also ask the scheduler for its
 * running count, to show that nothing was left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace engine::testing {
namespace {

struct Runner : Component {
    std::vector<std::string> steps;
    bool flag = false;

    Routine Timed(float seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds(seconds);
        steps.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        steps.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            steps.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine UntilFlag() {
        // The condition reads the component through this, so the routine must not outlive it.
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag");
    }
    RoutineOf<int> Count(int n) {
        co_await NextFrame();
        co_return n * 2;
    }
    Routine Parent() {
        const int v = co_await Count(21);
        steps.push_back("child gave " + std::to_string(v));
        co_await Timed(0.1f);
        steps.push_back("parent done");
    }
    // Children that end without waiting, nested deep: each hand-over goes
    // through the scheduler, so the depth costs no stack.
    RoutineOf<int> Depth(int n) {
        if (n == 0) co_return 0;
        // Adds one for each level on the way back: Depth(3) gives 1 + 1 + 1 + 0 = 3.
        co_return 1 + co_await Depth(n - 1);
    }
    Routine Deep(int n) {
        const int depth = co_await Depth(n);
        steps.push_back("depth " + std::to_string(depth));
        co_await NextFrame();
        steps.push_back("after deep");
    }
    Routine Failing() {
        co_await NextFrame();
        // Thrown after a wait, so it comes out while the scheduler resumes the routine and not
        // inside StartCoroutine.
        throw std::runtime_error("broken step");
    }
    Routine ChildFails() {
        try {
            // An error that ends a child is thrown again in the parent at its co_await, where it
            // can be caught.
            co_await Failing();
        } catch (const std::exception& e) {
            steps.push_back(std::string("caught ") + e.what());
        }
    }
    Routine SwitchOwnObjectOff() {
        steps.push_back("before");
        // Switching the object off does not cut the running segment short; the routine ends when
        // it next waits.
        gameObject().SetActive(false);
        steps.push_back("still running");
        co_await NextFrame();
        steps.push_back("never");
    }
    void Fire() { steps.push_back("fired at " + std::to_string(Time::frameCount())); }
    // Invoke finds Fire by this name, once the type has been added to the registry.
    static void Bind(TypeBuilder<Runner>& t) { t.op("Fire", &Runner::Fire); }
};

class RoutineTest : public EngineTest {
protected:
    RoutineTest() : runner(Make("Runner").AddComponent<Runner>()) {}
    Runner& runner;
    using Steps = std::vector<std::string>;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStart) {
    runner.StartCoroutine(runner.Timed(1.0f));
    EXPECT_EQ(runner.steps, Steps{"begin"});
}

TEST_F(RoutineTest, ScaledWaitResumesOnTheFirstFrameAtOrPastItsTime) {
    // 0.125 is exact in binary, so three frames make 0.375 and the fourth makes 0.5 with no
    // rounding to blur the result.
    runner.StartCoroutine(runner.Timed(0.5f));
    Frames(3, 0.125f);
    EXPECT_EQ(runner.steps, Steps{"begin"});
    Frames(1, 0.125f);  // the fourth frame reaches 0.5 s
    EXPECT_EQ(runner.steps, (Steps{"begin", "after 4"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
    runner.StartCoroutine(runner.Timed(0.5f));
    runner.StartCoroutine(runner.Realtime(0.5f));
    Time::SetTimeScale(0);
    // Eight frames are one second of real time, enough for the realtime wait of 0.5, while scaled
    // time stands still. The four frames after that bring the scaled wait to 0.5 at frame 12.
    Frames(8, 0.125f);
    EXPECT_EQ(runner.steps, (Steps{"begin", "real"}));
    Time::SetTimeScale(1);
    Frames(4, 0.125f);
    EXPECT_EQ(runner.steps.back(), "after 12");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Frames(1);
    runner.StartCoroutine(runner.Frames(3));
    Frames(3);
    EXPECT_EQ(runner.steps, (Steps{"frame 2", "frame 3", "frame 4"}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    runner.StartCoroutine(runner.UntilFlag());
    runner.flag = true;  // already true, but the check comes in a later frame
    EXPECT_TRUE(runner.steps.empty());
    Frames(1);
    EXPECT_EQ(runner.steps, Steps{"flag"});
}

TEST_F(RoutineTest, ChildRoutineProducesAValueAndParentWaitsForIt) {
    runner.StartCoroutine(runner.Parent());
    Frames(1);
    // Count resumes in frame 1 and hands back 21 x 2 = 42. The parent goes on in that same frame,
    // so the next child has already written its first step.
    EXPECT_EQ(runner.steps, (Steps{"child gave 42", "begin"}));
    Frames(20, 0.01f);
    EXPECT_EQ(runner.steps.back(), "parent done");
    EXPECT_EQ(engine().scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, DeepChainOfChildrenThatEndAtOnceRunsInTheFirstSegment) {
    runner.StartCoroutine(runner.Deep(100000));
    EXPECT_EQ(runner.steps, Steps{"depth 100000"});
    Frames(1);
    EXPECT_EQ(runner.steps.back(), "after deep");
    EXPECT_EQ(engine().scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, StopAllEndsRoutinesAndTheirChildren) {
    runner.StartCoroutine(runner.Parent());
    RoutineHandle timed = runner.StartCoroutine(runner.Timed(1));
    EXPECT_TRUE(timed.IsRunning());
    runner.StopCoroutine(timed);
    EXPECT_FALSE(timed.IsRunning());
    runner.StopAllCoroutines();
    Frames(120);
    // The one step is from Timed, whose first segment ran at its start. Parent was still waiting
    // for its first child and had written nothing.
    EXPECT_EQ(runner.steps, (Steps{"begin"}));
    EXPECT_EQ(engine().scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, ErrorEndsOnlyThatRoutineAndIsLogged) {
    runner.StartCoroutine(runner.Failing());
    runner.StartCoroutine(runner.ChildFails());
    runner.StartCoroutine(runner.Frames(2));
    Frames(2);
    // The caught error comes first because its routine was started before the one that counts
    // frames.
    EXPECT_EQ(runner.steps, (Steps{"caught broken step", "frame 1", "frame 2"}));
    const auto errors = Errors();
    // One error and not two: what a parent catches is not logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken step"), std::string::npos);
    EXPECT_NE(errors[0].find("Runner"), std::string::npos);
}

TEST_F(RoutineTest, RoutineThatSwitchesItsOwnObjectOffEndsAtItsNextWait) {
    runner.StartCoroutine(runner.SwitchOwnObjectOff());
    Frames(3);
    EXPECT_EQ(runner.steps, (Steps{"before", "still running"}));
    EXPECT_EQ(engine().scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    runner.StartCoroutine(runner.Frames(100));
    world().Destroy(runner.gameObject());
    Frames(3);
    EXPECT_EQ(engine().scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    Registry::Global().Add<Runner>("Test::Runner");
    runner.Invoke("Fire", 0.25f);
    runner.Invoke("Fire", 1.0f);
    EXPECT_TRUE(runner.IsInvoking("Fire"));
    // Two frames reach 0.25 seconds and fire the first call. The cancel drops the second, and the
    // 20 frames after it, 2.5 seconds, go well past its time.
    Frames(2, 0.125f);
    runner.CancelInvoke("Fire");
    EXPECT_FALSE(runner.IsInvoking("Fire"));
    Frames(20, 0.125f);
    EXPECT_EQ(runner.steps, Steps{"fired at 2"});

    runner.Invoke("NoSuchOperation", 0);
    // An unknown name shows up as a logged error, with the name in it.
    Frames(1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("NoSuchOperation"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
