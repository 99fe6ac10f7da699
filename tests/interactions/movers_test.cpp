// The target followers and movers: FollowTargets, Follow_Target1, Move,
// Rotator and Axis_rotator.

#include <cmath>
#include <string>
#include <vector>

#include "interactions/follow_target1.h"
#include "interactions/follow_targets.h"
#include "interactions/move.h"
#include "interactions/rotator.h"
#include "platform/math/mathf.h"
#include "scene_press_fixture.h"
#include "scene_utils/button_events.h"

namespace interaction_testing {
namespace {

// Steps scene objects through frames of chosen length and checks where the followers, movers and
// rotators have taken them. Frame times are picked so that speed times time is an easy factor,
// often 0.5 for half the gap or 1 for landing on the goal in one frame. The fixtures here build on
// a helper that places named objects, and each adds the component under test with its targets and,
// where it has one, its completion event. The tests set speeds, advance frames and then read
// positions, state flags, log lines or event counts. Results carry over from one block of a test
// to the next, so the order of calls matters.
class MoverTest : public ScenePressTest {
protected:
    // The object is awake when this returns. Components added to it afterwards join a live scene,
    // so the tests fill in their fields before running the next frame.
    Object& At(const std::string& name, Vector3 position) {
        auto o = Detached(name);
        o->transform().SetPosition(position);
        return Add(std::move(o));
    }
};

class FollowTargetsTest : public MoverTest {
protected:
    // Besides the follower this builds the button path: a hidden button, and an assigner that
    // shows it and attaches its own click list. `assigned` counts clicks that went through that
    // list.
    FollowTargetsTest() {
        tool = &At("Screwdriver", {0, 0, 0});
        follow = &tool->AddComponent<FollowTargets>();
        Hook(follow->taskCompletedEvent, "done");
        Object& button = Widget(*canvas_, "ActionButton", {100, 100}, {80, 80});
        actionButton = &button.AddComponent<Button>();
        // Hidden at first, so finding it active later proves that the assigner has shown it.
        button.SetActive(false);
        assigner = &At("Assigner", {0, 0, 0}).AddComponent<Orv::ButtonEventsAssign>();
        assigner->Button = actionButton;
        assigner->OnButtonClick.AddListener([this] { ++assigned; });
    }
    void Targets(std::vector<Vector3> positions) {
        // Targets are appended in the order given, which is the order in which the follower visits
        // them.
        for (std::size_t i = 0; i < positions.size(); ++i)
            follow->screwTargets.emplace_back(&At("Screw" + std::to_string(i), positions[i]));
    }
    Vector3 ToolAt() const { return tool->transform().position(); }

    Object* tool = nullptr;
    FollowTargets* follow = nullptr;
    Button* actionButton = nullptr;
    Orv::ButtonEventsAssign* assigner = nullptr;
    int assigned = 0;  // clicks of the assigned button
    // The assigner showed and wired the button since the last look.
    bool Shown() {
        // A hidden button means nothing was assigned. Otherwise the click below raises `assigned`
        // and hides the button, so asking again without a new assignment gives false.
        if (!actionButton->gameObject().activeSelf()) return false;
        actionButton->Click();  // hides it again
        return true;
    }
};

TEST_F(FollowTargetsTest, GlidesToEachTargetInTurnAndCompletesAfterTheLast) {
    Targets({{10, 0, 0}, {0, 10, 0}, {0, 0, 10}});
    follow->speed = 4;
    Frames(1, 0.125f);  // factor 4 x 0.125: half the way
    EXPECT_NEAR(Distance(ToolAt(), {5, 0, 0}), 0.0f, 1e-4f);
    Frames(1, 0.25f);  // factor 1 lands on the target
    EXPECT_NEAR(Distance(ToolAt(), {10, 0, 0}), 0.0f, 1e-4f);

    // Moves the counter from 0 to 1. A target is waiting there, so the button is offered as well.
    follow->TargetCounter(assigner);
    EXPECT_EQ(follow->counter, 1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(assigned, 1);
    Frames(1, 0.25f);
    EXPECT_NEAR(Distance(ToolAt(), {0, 10, 0}), 0.0f, 1e-4f);

    // The plain form takes the counter from 1 to 2. The next call would reach 3, the size of the
    // list, so it completes instead: the event fires, movement stops and the counter returns to 0.
    follow->TargetCounter();
    follow->TargetCounter(assigner);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(Shown()) << "no button once the last target is passed";
    EXPECT_FALSE(follow->canMove);
    EXPECT_EQ(follow->counter, 0);
    const Vector3 stopped = ToolAt();
    // At factor 1 a single moving frame would put the tool on a target, so even a brief run would
    // show up here.
    Frames(3, 0.25f);
    EXPECT_EQ(ToolAt(), stopped);

    follow->CanMoveStatus(true);
    Frames(1, 0.25f);
    EXPECT_NEAR(Distance(ToolAt(), {10, 0, 0}), 0.0f, 1e-4f) << "heads for the first target again";
}

TEST_F(FollowTargetsTest, ASingleTargetCompletesAtTheFirstAdvanceWithoutAButton) {
    Targets({{3, 0, 0}});
    // The counter would go from 0 to 1, already past the only target, so completion comes at once
    // and the assigner is left unused.
    follow->TargetCounter(assigner);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(follow->canMove);
    EXPECT_EQ(follow->counter, 0);
}

TEST_F(FollowTargetsTest, WithoutACompletionListItStillStopsAndRewinds) {
    // Replaces the list that the fixture hooked, so completion has no listener to call.
    follow->taskCompletedEvent = EventList{};
    Targets({{3, 0, 0}, {4, 0, 0}});
    follow->TargetCounter();
    follow->TargetCounter();
    EXPECT_FALSE(follow->canMove);
    EXPECT_EQ(follow->counter, 0);
    EXPECT_TRUE(fired.empty());
}

TEST_F(FollowTargetsTest, AnEmptyListLeavesTheToolStill) {
    // Movement has not been turned off here; the follower must cope with having no target to
    // index, without logging a problem.
    Frames(3);
    EXPECT_EQ(ToolAt(), Vector3(0, 0, 0));
    EXPECT_TRUE(Problems().empty());
}

TEST_F(FollowTargetsTest, TheButtonFormIsReachableFromAnEventList) {
    Targets({{3, 0, 0}, {4, 0, 0}});
    const TypeInfo* type = Registry::Global().Find<FollowTargets>();
    // TargetCounter can be called with or without an argument, so the lookup needs the argument
    // kind as well as the name to find the form that takes a component.
    const OperationInfo* op = type->FindOperation("TargetCounter", ArgKind::Component);
    ASSERT_NE(op, nullptr);
    EventList list;
    list.AddEntry({Handle<Object>(tool), type, op, Argument{Handle<Component>(assigner)}});
    list.Invoke();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(follow->counter, 1);
}

class FollowTarget1Test : public MoverTest {
protected:
    // `Target` serves the single mode, while `target_1` and `target_2` are the two ends of the
    // loop. The first object is used for both.
    FollowTarget1Test() {
        first = &At("Fan", {-3, 1, 0});
        second = &At("Slot", {4, -2, 5});
        marker = &Widget(*canvas_, "Hand", {100, 100}, {40, 40});
        follow = &marker->AddComponent<Follow_Target1>();
        follow->target_1 = &first->transform();
        follow->target_2 = &second->transform();
        follow->Target = &first->transform();
    }
    Vector2 MarkerOnScreen() const { return marker->GetComponent<RectTransform>()->ScreenRect().center(); }

    Object* first = nullptr;
    Object* second = nullptr;
    Object* marker = nullptr;
    Follow_Target1* follow = nullptr;
};

TEST_F(FollowTarget1Test, SingleTargetApproachesTheTargetsScreenPoint) {
    follow->Lerp_Speed = 4;
    const Vector2 goal = ScreenOf(*first);
    const Vector2 start = MarkerOnScreen();
    Frames(1, 0.125f);
    // Factor 4 x 0.125 = 0.5, so the marker is halfway in screen pixels, not in world units.
    EXPECT_NEAR(glm::length(MarkerOnScreen() - (start + (goal - start) * 0.5f)), 0.0f, 0.05f);
    Frames(1, 0.25f);
    EXPECT_NEAR(glm::length(MarkerOnScreen() - goal), 0.0f, 0.05f);
}

TEST_F(FollowTarget1Test, SpeedZeroHoldsSingleModeStillAndLoopModeOnTheFirstTarget) {
    const Vector2 start = MarkerOnScreen();
    Frames(5, 0.25f);
    EXPECT_EQ(MarkerOnScreen(), start);
    // Switches both mode flags together. The loop places the marker straight from its phase, so at
    // speed 0 it jumps to the first target, while single mode has a factor of 0 and never leaves
    // its start.
    follow->SingleObject(false);
    EXPECT_TRUE(follow->isLoop);
    EXPECT_FALSE(follow->singleTargetOffset);
    Frames(5, 0.25f);
    EXPECT_NEAR(glm::length(MarkerOnScreen() - ScreenOf(*first)), 0.0f, 0.05f);
    follow->SingleObject(true);
    EXPECT_FALSE(follow->isLoop);
    EXPECT_TRUE(follow->singleTargetOffset);
}

TEST_F(FollowTarget1Test, LoopSweepsToTheSecondTargetInTenSecondsOverSpeed) {
    follow->isLoop = true;
    follow->Lerp_Speed = 2;  // 5 s each way; the clock starts at 0 with the fixture
    const Vector2 a = ScreenOf(*first), b = ScreenOf(*second);
    // No frame may run before this one: the sweep depends on total elapsed time, and an extra
    // frame would shift all three checks.
    Frames(10, 0.25f);  // 2.5 s: half way
    EXPECT_NEAR(glm::length(MarkerOnScreen() - (a + (b - a) * 0.5f)), 0.0f, 0.1f);
    Frames(10, 0.25f);
    EXPECT_NEAR(glm::length(MarkerOnScreen() - b), 0.0f, 0.1f);
    // Another 5 s brings the clock to 10 s, one full sweep out and back.
    Frames(20, 0.25f);
    EXPECT_NEAR(glm::length(MarkerOnScreen() - a), 0.0f, 0.1f) << "and back";
}

TEST_F(MoverTest, MoveShowsOneObjectAndStepsBothWays) {
    ::Move& move = At("Pages", {0, 0, 0}).AddComponent<::Move>();
    std::vector<Object*> pages;
    for (const char* name : {"P0", "P1", "P2"}) {
        pages.push_back(&At(name, {0, 0, 0}));
        move.a.emplace_back(pages.back());
    }
    // Gives one place per page, the name if active and a dash if not, so a single comparison also
    // proves that the others are hidden.
    auto shown = [&] {
        std::string s;
        for (Object* p : pages) s += p->activeSelf() ? p->name() : "-";
        return s;
    };
    struct Step {
        bool right;
        std::string shows;
        int index;
        std::string log;
    };
    // Right shows the page at the index and then raises it; Left lowers the index first and then
    // shows. Both log the index they started from. That is why turning round at 2 logs P2 but
    // shows P1, the same page as before.
    const Step steps[] = {
        {true, "P0--", 1, "index 0 name P0"},   {true, "-P1-", 2, "index 1 name P1"},
        {false, "-P1-", 1, "index 2 name P2"},  {false, "P0--", 0, "index 1 name P1"},
    };
    for (const Step& s : steps) {
        if (s.right) move.Right();
        else move.Left();
        EXPECT_EQ(shown(), s.shows) << s.log;
        EXPECT_EQ(move.index, s.index) << s.log;
        EXPECT_EQ(Logged().back(), s.log);
    }
    // The index is 0, so a step left would give -1. The refusal logs exactly one problem and keeps
    // the shown page.
    move.Left();  // out of the list: refused, nothing changes
    EXPECT_EQ(move.index, 0);
    EXPECT_EQ(shown(), "P0--");
    EXPECT_EQ(Problems().size(), 1u);
}

class RotatorTest : public MoverTest {
protected:
    // The two poses differ in height and in heading, so the tests can check movement and rotation
    // separately.
    RotatorTest() {
        startPose = &At("Open", {0, 0, 0});
        endPose = &At("Closed", {0, 2, 0});
        endPose->transform().SetEulerAngles({0, 90, 0});
        lid = &At("Lid", {0, 0, 0});
        rotator = &lid->AddComponent<Rotator>();
        rotator->start = &startPose->transform();
        rotator->end = &endPose->transform();
        Hook(rotator->endEvent, "arrived");
    }
    // Frames of one physics step each (the step is 0.02 s).
    void Steps(int count) { Frames(count, 0.02f); }

    Object* startPose = nullptr;
    Object* endPose = nullptr;
    Object* lid = nullptr;
    Rotator* rotator = nullptr;
};

TEST_F(RotatorTest, ArrivalAtTheEndFiresOnceInTheComponentsLife) {
    rotator->speed = 50;  // 50 x 0.02 = 1: one step lands on the goal
    rotator->controlRotation = true;
    // True heads for the end pose, false for the start pose.
    rotator->ChangeTarget(true);
    Steps(1);
    EXPECT_EQ(lid->transform().position(), endPose->transform().position());
    EXPECT_NEAR(glm::dot(lid->transform().rotation(), endPose->transform().rotation()), 1.0f, 1e-5f);
    EXPECT_EQ(Count("arrived"), 1);
    rotator->ChangeTarget(false);
    Steps(2);
    rotator->ChangeTarget(true);
    // Switching the object off and on must not re-arm the event, and neither does leaving the end
    // and coming back.
    lid->SetActive(false);
    lid->SetActive(true);
    Steps(2);
    EXPECT_EQ(Count("arrived"), 1);
}

TEST_F(RotatorTest, GoingOnlyToStartNeverFiresUnlessStartSharesTheEndPosition) {
    // ChangeTarget is never called, so the lid heads for the start pose, where it already is, for
    // 4 s.
    rotator->speed = 5;
    Steps(200);
    EXPECT_EQ(Count("arrived"), 0);
    EXPECT_EQ(lid->transform().rotation(), Quaternion(1, 0, 0, 0)) << "rotation left alone";
    // Arrival is judged by the lid's distance to the end position, whichever pose it is heading
    // for. Moving the end onto the resting lid therefore fires the event.
    endPose->transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("arrived"), 1);
}

TEST_F(MoverTest, AxisRotatorAtRestOverwritesAnAuthoredRotation) {
    Object& fan = At("Fan", {0, 0, 0});
    fan.transform().SetLocalEulerAngles({10, 20, 30});
    Axis_rotator& spin = fan.AddComponent<Axis_rotator>();
    Frames(1);
    // The component writes the whole local rotation from its own angles, which start at zero, so
    // the authored (10, 20, 30) is lost even when nothing spins.
    EXPECT_NEAR(glm::length(fan.transform().localEulerAngles()), 0.0f, 1e-4f);
    spin.Yspeed = 90;
    Frames(4, 0.25f);
    // Four frames of 0.25 s at 90 degrees per second add up to 90; the earlier frame at speed 0
    // added nothing. The absolute value is needed because a quaternion and its negative describe
    // the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(fan.transform().localRotation(), Euler(0, 90, 0))), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace interaction_testing
