// Dragging parts home or onto their targets (Drag_3d_Objects) and docked
// tools (Drag_Object).

#include <string>
#include <vector>

#include "interactions/drag_objects.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_zone.h"
#include "scene_press_fixture.h"

namespace interaction_testing {
namespace {

// Drives a loose part and a camera-docked tool with simulated presses, moves and releases, and
// checks where they end up and which events they fired. Each fixture builds one object, hooks its
// press and release events into the shared `fired` list and puts it in the scene; the tests
// compare positions or the exact order of names in that list. The part must keep its depth while
// dragged, be pulled to its rest position and accept a new one. The tool glides to a point fixed
// in the camera's view unless it is in use. Many expected values depend on frame length, so frames
// cannot be added or dropped freely.
float Gap(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

class PartTest : public ScenePressTest {
protected:
    // The hooks go in while the object is still detached, so no event is missed once it wakes.
    // `home` is read after the first frame, and the later distance checks measure from it.
    PartTest() {
        camera->transform().SetEulerAngles({10, -15, 0});  // a turned camera: depth is not plain z
        auto o = Pressable("Fan", {-2, 1.5f, 1});
        part = &o->AddComponent<Drag_3d_Objects>();
        Hook(part->mouseDownEvent, "down");
        Hook(part->mouseUpEvent, "up");
        Add(std::move(o));
        Frames(1);
        home = part->transform().position();
    }

    // A release counts once the next physics step has run: two more frames hold one.
    void Drop(Vector2 at) {
        Release(at);
        Frames(2);
    }

    Drag_3d_Objects* part = nullptr;
    Vector3 home{0, 0, 0};
};

TEST_F(PartTest, DraggingKeepsTheGrabDepthAndTheFingersOffset) {
    // Holds the pixel position in x and y and the distance in front of the camera in z.
    const Vector3 start = OnScreen(home);
    const Vector2 grip = Vector2(start) + Vector2(12, -9);  // off centre, still on the part
    Press(grip);
    for (const Vector2 to : {Vector2(700, 400), Vector2(300, 200), Vector2(1000, 650)}) {
        Move(to);
        const Vector3 now = OnScreen(part->transform().position());
        EXPECT_NEAR(now.z, start.z, 1e-3f) << "the depth in front of the camera stays";
        // The part's centre must stay as far from the finger as it was at the press, here (-12, 9)
        // pixels, so it does not jump to centre itself under the finger.
        EXPECT_NEAR(glm::length(Vector2(now) - to - (Vector2(start) - grip)), 0.0f, 1e-2f) << "the finger's offset stays";
    }
    Drop({1000, 650});
    EXPECT_EQ(fired, (std::vector<std::string>{"down", "up"}));
    EXPECT_GT(Gap(part->transform().position(), home), 5.0f) << "with speed 0 it never goes back";
}

TEST_F(PartTest, APartThatCannotBeDraggedStaysAndFiresNothingButStillTakesAGrab) {
    part->CanDrag(false);
    const Vector2 grip = ScreenOf(part->gameObject()) + Vector2(5, 5);
    Press(grip);
    Move({900, 100});
    Drop({900, 100});
    EXPECT_TRUE(fired.empty());
    EXPECT_NEAR(Gap(part->transform().position(), home), 0.0f, 1e-5f);
    // The grab records the part's own screen point, not the finger's, which was 5 pixels off in x
    // and y. It is recorded even though dragging is disabled.
    EXPECT_NEAR(glm::length(Vector2(part->grab().screenPoint) - ScreenOf(part->gameObject())), 0.0f, 1e-3f);
    EXPECT_GT(part->grab().screenPoint.z, 0.0f);
}

TEST_F(PartTest, AReturningPartTrailsHomeAtItsRateAndGlidesIntoANewTarget) {
    part->speed = 3;
    Press(ScreenOf(part->gameObject()));
    Move({1100, 600});
    // Within the frame the drag comes first, then the pull home by speed * frame time.
    const Vector3 dragged = ScreenToWorldPoint(*camera, Vector3(1100, 600, OnScreen(home).z)) +
                            (home - ScreenToWorldPoint(*camera, OnScreen(home)));
    // The factor is 3 / 60 = 0.05, so after one frame the part sits 5% of the way back from the
    // dragged point to home.
    EXPECT_NEAR(Gap(part->transform().position(), Lerp(dragged, home, 3.0f / 60.0f)), 0.0f, 1e-3f);

    auto slot = Detached("Slot");
    slot->transform().SetPosition({3, -1, 2});
    Object& target = Add(std::move(slot));
    // Called while the finger is still down: it replaces the rest position and turns dragging off,
    // and that is why the release below has no up event to fire.
    part->ChangeTarget(target.transform());  // as a drop check's event would
    EXPECT_FALSE(part->canDrag);
    EXPECT_EQ(part->defaultPosition(), target.transform().position());
    Drop({1100, 600});
    EXPECT_EQ(fired, (std::vector<std::string>{"down"})) << "the release after ChangeTarget fires no up event";
    // Each frame leaves 95% of the gap, so 300 frames leave about 2e-7 of it, far inside the
    // tolerance.
    Frames(300);
    EXPECT_NEAR(Gap(part->transform().position(), target.transform().position()), 0.0f, 1e-3f);
    Press(ScreenOf(part->gameObject()));
    Move({100, 100});
    Release({100, 100});
    EXPECT_NEAR(Gap(part->transform().position(), target.transform().position()), 0.0f, 1e-3f) << "docked for good";
}

// A quick flick: the part lands in its slot's trigger on the last drag frame and the
// finger lifts on the next, which may come before any physics step has seen it there.
TEST_F(PartTest, AFlickIntoItsSlotIsTakenByTheSlotAndNeverCountsAsAWrongDrop) {
    // A factor of 6 / 60 = 0.1 per frame: the 120 frames after a snap leave about 3e-6 of the gap.
    part->speed = 6;
    part->gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Hook(part->mouseDownEvent, "hold");  // as the levels do: no pull home while held
    part->mouseDownEvent.AddListener([this] { part->CanReturn(false); });
    part->mouseUpEvent.AddListener([this] { part->CanReturn(true); });
    auto slot = Pressable("Slot", {2, -1, 1});
    slot->GetComponent<BoxCollider>()->isTrigger = true;
    auto& zone = slot->AddComponent<TriggerZone>();
    Object& target = Add(std::move(slot));
    // The slot has to turn the return back on itself. The press turned it off, and a part taken by
    // the slot fires no up event whose listener would restore it.
    zone.onEnter.AddListener([this, &target] {
        fired.push_back("slot");
        part->ChangeTarget(target.transform());
        part->CanReturn(true);
    });
    auto start = Detached("Home");
    start->transform().SetPosition(home);
    Object& homeSpot = Add(std::move(start));
    const Vector2 into = ScreenOf(target);
    const struct {
        const char* name;
        bool stepFirst;  // a physics step runs in the release frame, before the release
        bool onTarget;   // let go over the slot
    } cases[] = {
        {"released before any step has seen it there", false, true},
        {"released just after a step", true, true},
        {"let go beside the slot", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        // ChangeTarget also clears canDrag, so CanDrag(true) has to come after it. The two frames
        // at home hold a physics step, which lets the zone see the part gone before the next case
        // enters it again.
        part->ChangeTarget(homeSpot.transform());  // a fresh part at home
        part->CanDrag(true);
        part->transform().SetPosition(home);
        Frames(2);
        Press(ScreenOf(part->gameObject()));
        const Vector2 to = c.onTarget ? into : Vector2(150, 120);
        Move(to);  // one quick frame: the part is there at once
        // Time left until the next physics step, read after the drag frame so it describes the
        // release frame. With a 0.02 s step and a lag of 0.005 s, 0.015 s remain: a frame of 0.016
        // s contains the step, one of 0.0075 s does not.
        const double untilStep = Time::fixedDeltaTime() - engine_->time().fixedStepLag;
        // The release is put in directly so that the frame handling it can have the length chosen
        // below.
        input().PointerUp(to);
        Frames(1, static_cast<float>(c.stepFirst ? untilStep + 0.001 : untilStep / 2));
        // Three frames last 0.05 s, enough for at least two physics steps, so a release still
        // waiting for one has been decided by now.
        Frames(3);
        if (c.onTarget) {
            EXPECT_EQ(fired, (std::vector<std::string>{"down", "hold", "slot"})) << "no wrong-drop event before the snap";
            Frames(120);
            EXPECT_NEAR(Gap(part->transform().position(), target.transform().position()), 0.0f, 1e-2f);
        } else {
            EXPECT_EQ(fired, (std::vector<std::string>{"down", "hold", "up"}));
        }
    }
}

TEST_F(PartTest, AReGrabsAtThePointerWithoutMovingOrFiring) {
    input().PointerMove({100, 650});
    Frames(1);
    part->A();
    EXPECT_NEAR(Gap(part->transform().position(), home), 0.0f, 1e-4f);
    EXPECT_NEAR(part->grab().screenPoint.z, OnScreen(home).z, 1e-4f);
    // The pointer's world point at the grab depth plus the grab offset must give the part's
    // position. If it did not, the part would jump on the next drag frame.
    EXPECT_NEAR(Gap(ScreenToWorldPoint(*camera, Vector3(100, 650, part->grab().screenPoint.z)) + part->grab().offset, home),
                0.0f, 1e-3f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(PartTest, WithoutAMainCameraAGrabIsReportedAndNothingMoves) {
    // `camera` must not be used after this, so the checks below compare world positions and need
    // no projection.
    world().DestroyImmediate(camera->gameObject());
    part->A();
    auto o = Pressable("Pliers", {1, 1, 1});
    o->AddComponent<Drag_Object>();
    Add(std::move(o));
    Frames(3);
    EXPECT_NEAR(Gap(part->transform().position(), home), 0.0f, 1e-6f);
    EXPECT_EQ(world().Find("Pliers")->transform().position(), Vector3(1, 1, 1)) << "no dock without a camera";
    // The list is compared whole: three frames without a camera still give one message for the
    // tool, not one per frame.
    EXPECT_EQ(Problems(), (std::vector<std::string>{"Drag_3d_Objects on Fan: no main camera to drag with",
                                                    "Drag_Object on Pliers: no main camera to dock to"}));
}

class ToolTest : public ScenePressTest {
protected:
    ToolTest() {
        auto o = Pressable("Screwdriver", {0, 0, 0});
        tool = &o->AddComponent<Drag_Object>();
        // Viewport coordinates: 0.8 of the way across, 0.2 of the way up and 6 units in front of
        // the camera.
        tool->Screen_Offset = {0.8f, 0.2f, 6};
        Hook(tool->eventDownTask, "down");
        Hook(tool->eventUpTask, "up");
        Add(std::move(o));
    }
    // Worked out from the camera's current pose at each call, so it stays right after a test moves
    // the camera.
    Vector3 Dock() const { return ViewportToWorldPoint(*camera, tool->Screen_Offset); }

    Drag_Object* tool = nullptr;
};

TEST_F(ToolTest, DockingClosesItsShareOfTheGapEachFrameAndFollowsTheCamera) {
    // The share is ten times the frame time, capped at 1: 0.05 s gives 0.5, while 0.3 s would give
    // 3 and is held at 1 so the tool does not overshoot.
    const struct {
        float frameSeconds;
        float share;
    } cases[] = {{1.0f / 60.0f, 1.0f / 6.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.3f, 1.0f}};
    for (const auto& c : cases) {
        // Lifted by 3 units before each case, since the earlier cases leave the tool near or on
        // its dock with little gap to measure.
        const Vector3 from = tool->transform().position() + Vector3(0, 3, 0);
        tool->transform().SetPosition(from);
        Frames(1, c.frameSeconds);
        EXPECT_NEAR(Gap(tool->transform().position(), from + (Dock() - from) * c.share), 0.0f, 1e-4f)
            << c.frameSeconds << " s";
    }
    camera->transform().SetPosition({4, 1, -8});
    Frames(1, 0.1f);
    EXPECT_NEAR(Gap(tool->transform().position(), Dock()), 0.0f, 1e-4f);
}

TEST_F(ToolTest, APressHoldsItAndOnlyAControlledReleaseSendsItBack) {
    Frames(1, 0.1f);  // docked
    tool->CanDrag(false);
    Press(ScreenOf(tool->gameObject()));
    EXPECT_TRUE(tool->inUse());
    const Vector3 held = tool->transform().position();
    // Moving the camera moves the dock too, so a tool that was still docking would visibly shift
    // here.
    camera->transform().SetPosition({2, 0, -10});
    Move({200, 200});
    EXPECT_EQ(tool->transform().position(), held) << "held and not draggable: neither dragged nor docking";
    tool->CanDrag(true);
    Move({300, 250});
    const Vector3 dropped = tool->transform().position();
    EXPECT_GT(Gap(dropped, held), 1.0f);
    // With this off, a release neither fires the up event nor ends the use. Docking stays
    // suspended, and the tool remains where it was dropped for all 30 frames.
    tool->MouseUpControl(false);
    Release({300, 250});
    Frames(30);
    EXPECT_TRUE(tool->inUse());
    EXPECT_EQ(tool->transform().position(), dropped) << "dropped and kept";
    EXPECT_EQ(fired, (std::vector<std::string>{"down"}));

    tool->MouseUpControl(true);
    // Turning the control back on does not release the tool by itself; it takes another full press
    // and release, which adds a second "down" before the "up".
    Press(ScreenOf(tool->gameObject()));
    Release(ScreenOf(tool->gameObject()));
    EXPECT_FALSE(tool->inUse());
    EXPECT_EQ(fired, (std::vector<std::string>{"down", "down", "up"}));
    Frames(1, 0.1f);
    EXPECT_NEAR(Gap(tool->transform().position(), Dock()), 0.0f, 1e-4f);
}

TEST_F(ToolTest, ChangeRotationTurnsItAndNothingElseDoes) {
    auto guide = Detached("Guide");
    guide->transform().SetEulerAngles({0, 90, 30});
    Object& g = Add(std::move(guide));
    tool->ChangeRotation(g.transform());
    const Quaternion turned = tool->transform().rotation();
    EXPECT_NEAR(Angle(turned, g.transform().rotation()), 0.0f, 1e-3f);
    const Vector3 before = tool->transform().position();
    // Repeating the call with the same guide must leave the position alone: only the guide's
    // rotation is taken over.
    tool->ChangeRotation(g.transform());
    EXPECT_EQ(tool->transform().position(), before);
    Frames(5);
    Press(ScreenOf(tool->gameObject()));
    Move({500, 500});
    Release({500, 500});
    EXPECT_NEAR(Angle(tool->transform().rotation(), turned), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace interaction_testing
