// Swipe recognition: the threshold, the classification of a finger's movement,
// the direction flags, the keyboard shortcuts and multi-touch.

#include <string>
#include <vector>

#include "interaction_fixture.h"
#include "interactions/swipe.h"

namespace interaction_testing {
namespace {

// Build sets up one Swip component whose five events are hooked under short names, so a firing
// shows up in fired under its name. Stroke then plays a finger through the input, and the tests
// compare fired and Logged() with what the movement should give.
class SwipeTest : public InteractionTest {
protected:
    // Gives the four direction flags the same value. The screen size is set before the component
    // is created because the threshold depends on it: a height of 1080 gives 162 pixels, the
    // number the tables below are built around.
    Swip& Build(bool enableDirections) {
        input().SetScreenSize({1920, 1080});
        auto root = Detached("SwipeArea");
        swipe = &root->AddComponent<Swip>();
        swipe->Up_Swipe = swipe->Down_Swipe = swipe->Swipe_Left = swipe->Swipe_Right = enableDirections;
        Hook(swipe->UpSwipe_Event, "up");
        Hook(swipe->Down_Swipe_Event, "down");
        Hook(swipe->DownSwipeEnd_Event, "down end");
        Hook(swipe->left_Swipe_Event, "left");
        Hook(swipe->Right_Swipe_Event, "right");
        // Ownership of the object passes on here; swipe stays a plain pointer into it, so the
        // events have to be hooked and the flags set through it, not through root.
        Add(std::move(root));
        Frames(1);
        return *swipe;
    }
    // One finger from `from`, moved in two frames, lifted at `from + by`.
    void Stroke(Vector2 from, Vector2 by, int finger = 0) {
        // Each touch phase gets its own frame. The finger is moved only halfway before it lifts,
        // so the other half of the distance reaches the component through the end position alone.
        input().TouchBegin(finger, from);
        Frames(1);
        input().TouchMove(finger, from + by * 0.5f);
        Frames(1);
        input().TouchEnd(finger, from + by);
        Frames(2);
    }

    Swip* swipe = nullptr;
};

// The centre of the 1920 by 1080 screen that Build sets. The longest stroke from here is 400
// pixels sideways or 300 up or down, so the finger stays on the screen.
constexpr Vector2 kMiddle{960, 540};

TEST_F(SwipeTest, ThresholdIsFifteenPercentOfTheScreenHeightInWholePixels) {
    const struct {
        float height;
        float threshold;
    } cases[] = {{1080, 162}, {720, 108}, {1001, 150}};
    // A new component is made after each change of size, so each threshold is read from one that
    // has only known its own height. For 1001 the share is 150.15 and the expected threshold is
    // 150.
    for (const auto& c : cases) {
        input().SetScreenSize({1280, c.height});
        auto root = Detached("Area");
        Swip& s = root->AddComponent<Swip>();
        Add(std::move(root));
        Frames(1);
        EXPECT_EQ(s.swipeThreshold(), c.threshold) << c.height;
    }
}

TEST_F(SwipeTest, MovementsAreClassifiedByTheLongerAxis) {
    Build(true);
    // With a threshold of 162, a movement of exactly 162 is still a tap and 163 is a swipe. The
    // first row is about 229 pixels long as a diagonal and still a tap, so the axes are measured
    // separately and not by the length. Positive y is up.
    const struct {
        Vector2 by;
        std::string logged;
        std::string fires;  // "" for none
    } cases[] = {
        {{162, 162}, "Tap", ""},
        {{-162, 0}, "Tap", ""},
        {{0, 0}, "Tap", ""},
        {{163, 0}, "Right Swipe", "right"},
        {{-163, 40}, "Left Swipe", "left"},
        {{0, 163}, "Up Swipe", "up"},
        {{30, -163}, "Down Swipe", "down"},
        {{200, 200}, "Up Swipe", "up"},       // a diagonal with dx = dy is vertical
        {{-200, -200}, "Down Swipe", "down"},
        {{200, -199}, "Right Swipe", "right"},
        {{163, 163}, "Up Swipe", "up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + ", " + std::to_string(c.by.y));
        // Both records are emptied for each row, because the checks compare whole lists and would
        // also catch a second line or event.
        log_->Clear();
        fired.clear();
        Stroke(kMiddle, c.by);
        EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
        EXPECT_EQ(fired, c.fires.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fires});
    }
}

TEST_F(SwipeTest, DisabledDirectionsStillLogAndDownFallsBackToItsEndEvent) {
    Build(false);
    const struct {
        Vector2 by;
        std::string logged;
        std::vector<std::string> fires;
    } cases[] = {
        {{0, 300}, "Up Swipe", {}},
        {{300, 0}, "Right Swipe", {}},
        {{-300, 0}, "Left Swipe", {}},
        {{0, -300}, "Down Swipe", {"down end"}},
    };
    // With the flags off the log line is the same as before, but up, left and right fire nothing,
    // while down fires its end event instead.
    for (const auto& c : cases) {
        log_->Clear();
        fired.clear();
        Stroke(kMiddle, c.by);
        EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
        EXPECT_EQ(fired, c.fires) << c.logged;
    }
    fired.clear();
    // Turns on the down direction alone. The same stroke now fires "down" and no longer "down
    // end".
    swipe->IsSwipeDown(true);
    Stroke(kMiddle, {0, -300});
    EXPECT_EQ(fired, std::vector<std::string>{"down"});
}

TEST_F(SwipeTest, KeyboardShortcutsIgnoreTheFlagsAndLogNothing) {
    Build(false);
    const struct {
        KeyCode key;
        std::string fires;
    } cases[] = {{KeyCode::Space, "up"}, {KeyCode::KeypadEnter, "down"}, {KeyCode::P, "left"},
                 {KeyCode::O, "right"}, {KeyCode::Return, ""}};
    for (const auto& c : cases) {
        fired.clear();
        input().KeyDown(c.key);
        Frames(1);
        input().KeyUp(c.key);
        // The extra frames after the key is up would reveal a shortcut that fires again on release
        // or repeats.
        Frames(3);
        EXPECT_EQ(fired, c.fires.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fires})
            << KeyCodeName(c.key);
    }
    // The log is not cleared inside the loop, so this one check covers the five keys together.
    EXPECT_TRUE(Logged().empty());
}

TEST_F(SwipeTest, OnlyATouchThatBeganAndEndedAloneIsClassified) {
    Build(true);
    // Ends while another finger is down.
    input().TouchBegin(0, kMiddle);
    Frames(1);
    input().TouchBegin(1, {100, 100});
    Frames(1);
    // Moved 400 pixels to the right, which would be a right swipe had the finger been alone when
    // it lifted.
    input().TouchEnd(0, kMiddle + Vector2(400, 0));
    Frames(1);
    // The second finger lifts alone: it began beside another, so it has no start of its own.
    input().TouchMove(1, {100, 600});
    Frames(1);
    // This finger has travelled 600 pixels upwards, far past the threshold, so only its start
    // beside another finger keeps it from counting.
    input().TouchEnd(1, {100, 700});
    Frames(2);
    EXPECT_TRUE(Logged().empty());
    EXPECT_TRUE(fired.empty());

    // Cancelled.
    input().TouchBegin(0, kMiddle);
    Frames(1);
    input().TouchCancel(0, kMiddle + Vector2(400, 0));
    Frames(2);
    EXPECT_TRUE(Logged().empty());

    // A second finger that comes and goes in the middle does not spoil the first one's swipe.
    input().TouchBegin(0, kMiddle);
    Frames(1);
    input().TouchBegin(1, {100, 100});
    Frames(1);
    input().TouchEnd(1, {100, 100});
    Frames(1);
    // The other finger has already lifted, so this one ends alone, and its 400 pixels are measured
    // from where it began.
    input().TouchEnd(0, kMiddle + Vector2(-400, 0));
    Frames(2);
    EXPECT_EQ(Logged(), std::vector<std::string>{"Left Swipe"});
    EXPECT_EQ(fired, std::vector<std::string>{"left"});
}

}  // namespace
}  // namespace interaction_testing
