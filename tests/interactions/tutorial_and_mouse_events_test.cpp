// The tutorial pointer (Tutorial_) and press events on an object's collider
// (MouseEvents_).

#include <string>
#include <vector>

#include "interactions/mouse_events.h"
#include "interactions/tutorial.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/touch_highlight.h"
#include "scene_press_fixture.h"

namespace interaction_testing {
namespace {

// Positions are compared on screen, not in the pointer's local coordinates: ScreenAt projects a
// target's world position, and PointerOnScreen takes the centre of the pointer's rectangle. Each
// test chooses the mode and the targets itself, as the constructor assigns none.
class TutorialTest : public ScenePressTest {
protected:
    TutorialTest() {
        // The targets differ in depth as well as in height and side, so the path between them has
        // to be worked out from their projected positions.
        first = &Target("Fan", {-3, 1, 0});
        second = &Target("Slot", {4, -2, 5});
        Object& holder = Widget(*canvas_, "Holder", {300, 200}, {400, 300});
        holder.transform().SetLocalScale({2, 2, 1});  // the pointer's moves are scaled on screen
        pointer = &Widget(holder, "Pointer", {10, 10}, {40, 40});
        tutorial = &pointer->AddComponent<Tutorial_>();
    }
    Object& Target(const std::string& name, Vector3 at) {
        auto o = Detached(name);
        o->transform().SetPosition(at);
        return Add(std::move(o));
    }
    Vector2 PointerOnScreen() const { return pointer->GetComponent<RectTransform>()->ScreenRect().center(); }
    // The offset is added before the projection, so it is in world units and its size in pixels
    // depends on how far away the target is.
    Vector2 ScreenAt(const Object& o, Vector3 offset) const { return Vector2(OnScreen(o.transform().position() + offset)); }
    static float Gap(Vector2 a, Vector2 b) { return glm::length(a - b); }

    Object* first = nullptr;
    Object* second = nullptr;
    Object* pointer = nullptr;
    Tutorial_* tutorial = nullptr;
};

TEST_F(TutorialTest, TwoTargetsAreCrossedInOneSecondAndBackInTheNextAtSpeedOne) {
    tutorial->multipleTarget = true;
    tutorial->Lerp_Speed = 1;
    tutorial->Target1(&first->transform());
    tutorial->Target2(&second->transform());
    tutorial->offset_t1 = {0, 0.5f, 0};
    tutorial->offset_t2 = {1, 0, 0};
    // Computed once, since neither target moves during this test; each expected position is a
    // share of the straight screen line from a to b.
    const Vector2 a = ScreenAt(*first, {0, 0.5f, 0}), b = ScreenAt(*second, {1, 0, 0});
    // Quarter-second frames: the share of the way from a to b after each.
    const float shares[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    // The share rises to 1 during the first second and falls back to 0 during the second. After
    // 1.25 s it is 0.75 on the way back, and after 2.25 s it is 0.25 on the way out again.
    for (std::size_t i = 0; i < std::size(shares); ++i) {
        Frames(1, 0.25f);
        EXPECT_NEAR(Gap(PointerOnScreen(), a + (b - a) * shares[i]), 0.0f, 0.05f) << (i + 1) * 0.25f << " s";
    }
    // Stops the pointer 2.25 s into the wave. The ten frames that follow must change neither its
    // place nor its timer.
    tutorial->MoveStatus(false);
    const Vector2 frozen = PointerOnScreen();
    Frames(10);
    EXPECT_EQ(PointerOnScreen(), frozen);
    EXPECT_FLOAT_EQ(tutorial->timer(), 2.25f) << "frozen, the wave's time stands still";
    // Switching the object off and on sets canMove again but keeps the timer, so the next quarter
    // second brings it to 2.5 s and the pointer to half of the way.
    pointer->SetActive(false);
    pointer->SetActive(true);
    EXPECT_TRUE(tutorial->canMove) << "enabling always moves again";
    Frames(1, 0.25f);
    EXPECT_NEAR(Gap(PointerOnScreen(), a + (b - a) * 0.5f), 0.0f, 0.05f) << "the wave continues where it was";
}

TEST_F(TutorialTest, ASingleTargetHoldsThePointerAndNoTargetLeavesItWhereItIs) {
    const Vector2 untouched = PointerOnScreen();
    // With neither mode given a target the pointer stays put, and the check at the end of the test
    // shows that this is not reported as a problem either.
    Frames(3);
    EXPECT_EQ(PointerOnScreen(), untouched);
    tutorial->singleTarget = &second->transform();
    // The first offset also serves the single target.
    tutorial->offset_t1 = {0, 1, 0};
    Frames(1);
    EXPECT_NEAR(Gap(PointerOnScreen(), ScreenAt(*second, {0, 1, 0})), 0.0f, 0.05f);
    // Moving the target after the pointer has reached it shows that the place is worked out again
    // in later frames and not kept from the first.
    second->transform().SetPosition({-1, 2, 3});
    Frames(1);
    EXPECT_NEAR(Gap(PointerOnScreen(), ScreenAt(*second, {0, 1, 0})), 0.0f, 0.05f) << "it follows the target";
    EXPECT_TRUE(Problems().empty());
}

TEST_F(TutorialTest, TwoTargetModeWithATargetMissingIsReportedOnce) {
    tutorial->multipleTarget = true;
    tutorial->Target1(&first->transform());
    const Vector2 untouched = PointerOnScreen();
    // Five frames without the second target must leave exactly one message, which names the
    // missing target and the path of the pointer's object.
    Frames(5);
    EXPECT_EQ(PointerOnScreen(), untouched);
    EXPECT_EQ(Problems(), (std::vector<std::string>{"Tutorial_ on Canvas/Holder/Pointer: no target_2 to point at"}));
}

class MouseEventsTest : public ScenePressTest {
protected:
    // Builds the lid at the world's origin, where the tests reach it by pressing at (640, 360),
    // and hooks both events before the object joins the world.
    MouseEventsTest() {
        auto o = Pressable("Lid", {0, 0, 0});
        events = &o->AddComponent<MouseEvents_>();
        Hook(events->mouseDownEvents, "down");
        Hook(events->mouseUpEvents, "up");
        Add(std::move(o));
    }
    MouseEvents_* events = nullptr;
};

TEST_F(MouseEventsTest, PressAndReleaseFireWhileClicksAreAllowed) {
    // The permission is looked at once at the press and once at the release, independently. The
    // third row shows it: a press that was refused still counts as begun on the lid, so its
    // release fires "up" when clicks are allowed by then.
    const struct {
        bool atPress;
        bool atRelease;
        std::vector<std::string> fires;
    } cases[] = {
        {true, true, {"down", "up"}},
        {false, false, {}},
        {false, true, {"up"}},  // allowed between the press and the release
        {true, false, {"down"}},
    };
    for (const auto& c : cases) {
        fired.clear();
        events->ClickStatus(c.atPress);
        Press({640, 360});
        Move({100, 100});  // the release counts wherever it happens
        events->ClickStatus(c.atRelease);
        Release({100, 100});
        EXPECT_EQ(fired, c.fires) << c.atPress << c.atRelease;
    }
    fired.clear();
    events->ClickStatus(true);
    // The reverse of the cases above: the press misses the lid and only the release is over it, so
    // neither event fires although clicks are allowed.
    Press({100, 100});
    Release({640, 360});
    EXPECT_TRUE(fired.empty()) << "a press that began elsewhere";
}

}  // namespace
}  // namespace interaction_testing

namespace interaction_testing {
namespace {

// The object must have a MeshRenderer, as the result is used directly. Comparing the whole value
// with one constant also checks that no other reason is set.
std::uint8_t Reasons(const Object& o) { return o.GetComponent<MeshRenderer>()->touchReasons(); }
constexpr auto kHint = static_cast<std::uint8_t>(HighlightReason::Hint);
constexpr auto kHover = static_cast<std::uint8_t>(HighlightReason::Hover);

TEST_F(TutorialTest, ThePartThePointerShowsGlowsUntilThePointerGoesOrMovesOn) {
    first->AddComponent<MeshRenderer>();
    second->AddComponent<MeshRenderer>();
    Object& inside = Add(Detached("Lid"));
    inside.AddComponent<MeshRenderer>();
    // The child is hung under the target before the pointer first shows it, so the glow has to
    // reach it through the parent.
    inside.transform().SetParent(&first->transform());
    tutorial->singleTarget = &first->transform();
    Frames(1);
    EXPECT_EQ(Reasons(*first), kHint);
    EXPECT_EQ(Reasons(inside), kHint) << "the whole part, children too";
    tutorial->multipleTarget = true;
    // The targets are swapped against the single target above: the part that glowed becomes the
    // destination, so in one frame it has to lose its glow while the other gains it.
    tutorial->Target1(&second->transform());
    tutorial->Target2(&first->transform());
    Frames(1);
    EXPECT_EQ(Reasons(*second), kHint) << "a drag's start is the part to touch";
    EXPECT_EQ(Reasons(*first), 0) << "the destination is not touched";
    pointer->SetActive(false);
    // Read without running a frame, so the glow has to end as part of the deactivation itself.
    EXPECT_EQ(Reasons(*second), 0) << "the step is done";
}

TEST_F(MouseEventsTest, APartGlowsWhileThePointerRestsOnItAndTakesClicks) {
    Object& lid = *world().Find("Lid");
    // The fixture's lid has no renderer; it is added here, after the events component, and must
    // still be found when the pointer arrives.
    lid.AddComponent<MeshRenderer>();
    Move(ScreenOf(lid));
    EXPECT_EQ(Reasons(lid), kHover);
    Move({5, 5});
    EXPECT_EQ(Reasons(lid), 0) << "the pointer left";
    events->canClick = false;
    Move(ScreenOf(lid));
    EXPECT_EQ(Reasons(lid), 0) << "it takes no clicks now";
    // The pointer leaves and comes back so that it enters the lid anew, this time with clicks
    // allowed.
    Move({5, 5});
    events->canClick = true;
    Move(ScreenOf(lid));
    EXPECT_EQ(lid.GetComponent<MeshRenderer>()->DrawnHighlight(), TouchHighlightStrength(kHover));
    // The pointer is still resting on the lid here, so the glow can only end because the component
    // was disabled.
    events->SetEnabled(false);
    EXPECT_EQ(Reasons(lid), 0) << "switched off with the component";
}

}  // namespace
}  // namespace interaction_testing
