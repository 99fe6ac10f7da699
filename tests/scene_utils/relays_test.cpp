// Event relays, countdowns, the HUD action button and the deactivators.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_state.h"
#include "scene_utils/button_events.h"
#include "scene_utils/deactivators.h"
#include "scene_utils/event_triggers.h"
#include "scene_utils/min_max.h"
#include "scene_utils_fixture.h"

namespace scene_utils_testing {
namespace {

// Checks small components that turn a moment into an event or a change: an object being switched
// on, a countdown running out, a click or a released key. Most tests attach counting listeners,
// move time forward with Frames and compare how often something fired. Waits are given in frames
// of 1/60 s, so 30 frames are half a second. The last test covers the MinMax range on its own,
// without any frames.
TEST_F(SceneUtilsTest, EventTriggersFireAtEachMomentOfTheirLife) {
    // Made inactive, so the listeners are attached before the component wakes; on an active object
    // the first events could pass unheard.
    Object& o = Make("Relay", false);
    auto& relay = o.AddComponent<EventTriggers>();
    relay.OnAwakeEvent.AddListener([&] { heard.push_back("awake"); });
    relay.OnEnableEvent.AddListener([&] { heard.push_back("enable"); });
    relay.OnStartEvent.AddListener([&] { heard.push_back("start"); });
    relay.OnDisableEvents.AddListener([&] { heard.push_back("disable"); });
    o.SetActive(true);
    Frames(2);
    // Switching off and on again repeats only disable and enable. Awake and start belong to the
    // first activation.
    o.SetActive(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"awake", "enable", "start", "disable", "enable"}));
}

TEST_F(SceneUtilsTest, EventTriggersDelayFiresAfterEachEnablingUnlessDeactivatedFirst) {
    Object& o = Make("Delayed", false);
    auto& relay = o.AddComponent<EventTriggersDelay>();
    relay.EnableDelay = 0.5f;
    int fired = 0;
    Count(relay.OnEnableEvent, fired);
    o.SetActive(true);
    Frames(27);  // 0.45 s
    EXPECT_EQ(fired, 0);
    // 32 frames are about 0.53 s, just past the delay of 0.5 s.
    Frames(5);
    EXPECT_EQ(fired, 1);
    o.SetActive(false);
    o.SetActive(true);
    // 0.25 s, half of the second delay. The 60 frames after the deactivation would be ample for
    // the rest of it if the wait had survived.
    Frames(15);
    o.SetActive(false);  // ends the second wait
    Frames(60);
    EXPECT_EQ(fired, 1);
}

// One countdown run. The frame count is the time multiplied by 60, so 2.6 s gives 156, and it is
// compared with a tolerance of one frame.
struct CountdownCase {
    const char* what;
    float time;
    bool withText;
    int framesUntilFired;        // at 1/60 s frames, counting the frame of TriggerEvent as 0
    const char* firstShown;      // the text after the first frame ("" without a text)
};

TEST_F(SceneUtilsTest, DelayTriggerEventCountsDownAndFiresOnce) {
    const CountdownCase cases[] = {
        {"zero with a text fires at once and hides it", 0, true, 0, ""},
        {"2.6 s shows 3 first", 2.6f, true, 156, "3"},
        {"without a text it waits", 1.0f, false, 60, ""},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = Make("Countdown");
        auto& countdown = o.AddComponent<DelayTriggerEvent>();
        Object& shown = Make("Timer");
        if (c.withText) countdown.TimerText = &shown.AddComponent<Text>();
        int fired = 0;
        Count(countdown.Events, fired);
        // Lets the new components go through their first frame before the countdown begins.
        Frames(1);
        countdown.TriggerEvent(c.time);
        // At zero seconds the text is hidden straight away, so there is no first number to
        // compare.
        if (c.withText && c.time > 0) {
            EXPECT_EQ(countdown.TimerText->text, c.firstShown);
        }
        int frames = 0;
        // The limit lies far above the longest case of 156 frames, so a countdown that does not
        // fire fails the test instead of hanging it. For zero seconds the event has already fired
        // and the loop is skipped.
        while (fired == 0 && frames < 400) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(fired, 1);
        EXPECT_NEAR(frames, c.framesUntilFired, 1);
        if (c.withText) {
            EXPECT_FALSE(shown.activeSelf()) << "the timer text is hidden at the end";
        }
        Frames(120);
        EXPECT_EQ(fired, 1) << "fires once";
    }
}

TEST_F(SceneUtilsTest, DelayTriggerEventShowsWholeSecondsWhileCounting) {
    Object& o = Make("Countdown");
    auto& countdown = o.AddComponent<DelayTriggerEvent>();
    Object& shown = Make("Timer");
    countdown.TimerText = &shown.AddComponent<Text>();
    countdown.TriggerEvent(2.6f);
    Frames(60);  // 1 s later: 1.58 s left
    EXPECT_EQ(countdown.TimerText->text, "2");
    EXPECT_TRUE(shown.activeSelf());
    o.SetActive(false);  // a deactivated countdown never fires
    int fired = 0;
    Count(countdown.Events, fired);
    // 60 of the 156 frames had passed, so 96 more would have fired it; 200 leaves a wide margin.
    Frames(200);
    EXPECT_EQ(fired, 0);
}

TEST_F(SceneUtilsTest, ActionButtonWorksOncePerAssignEvents) {
    BuildLevel();
    Frames(1);  // the HUD hides its action button at Init
    Object& o = Make("Step");
    auto& assign = o.AddComponent<Orv::ButtonEventsAssign>();
    // A second relay on another object, to see whether one click reaches both event lists.
    auto& extra = Make("Extra").AddComponent<ConditionalTriggerEvents>();
    int clicked = 0, relayed = 0;
    Count(assign.OnButtonClick, clicked);
    Count(extra.OnTriggerEvent, relayed);
    Button& action = *ui->ActionButton;
    ASSERT_FALSE(action.gameObject().activeSelf());

    assign.AssignEvents();
    assign.AssignEvents();
    EXPECT_EQ(assign.Button.get(), &action) << "falls back to the HUD's action button";
    EXPECT_TRUE(action.gameObject().activeSelf());
    EXPECT_EQ(action.onClick.size(), 1u) << "two AssignEvents leave one listener";

    // Added after the button was wired up, yet the next click must reach it without another
    // AssignEvents.
    assign.AddConditionalEvent(&extra);
    action.Click();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(relayed, 1);
    // The click uses up the assignment: the button is hidden and its listener removed.
    EXPECT_FALSE(action.gameObject().activeSelf());
    EXPECT_EQ(action.onClick.size(), 0u);

    // Shown by hand, so the click below proves that the listener is gone and not merely that the
    // button is hidden.
    action.gameObject().SetActive(true);
    action.Click();
    EXPECT_EQ(clicked, 1) << "a second click without AssignEvents does nothing";

    // After removal the component's own event still fires, while the relay's count stays at 1.
    assign.RemoveConditionalEvent();
    assign.AssignEvents();
    action.Click();
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(relayed, 1);
}

TEST_F(SceneUtilsTest, ButtonInvokerFiresTheClickListOfAButtonThatIsNotInteractable) {
    Object& o = Make("Invoker");
    auto& invoker = o.AddComponent<ButtonInvoker>();
    Button& button = Make("Button").AddComponent<Button>();
    // The invoker goes to the click list regardless of this flag.
    button.interactable = false;
    int clicked = 0;
    Count(button.onClick, clicked);
    invoker.Button = &button;
    invoker.OnClickInvokeButtton();
    EXPECT_EQ(clicked, 1);
}

TEST_F(SceneUtilsTest, DeactivatorsSwitchTheirObjectOff) {
    Object& hidden = Make("Authoring aid");
    hidden.AddComponent<disable_em>();
    Object& popup = Make("Popup");
    popup.AddComponent<GoAwayAtEscapeKey>();
    Frames(1);
    EXPECT_FALSE(hidden.activeSelf());
    // Press and release are put in separate frames, so the component sees them as two events and
    // the test can tell which one it reacts to.
    engine_->input().KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(popup.activeSelf()) << "goes on the release, not the press";
    engine_->input().KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(SceneUtilsTest, MinMaxClampsLowerBoundFirstAndPicksInsideTheRange) {
    struct Case {
        MinMax range;
        float value, expected;
    };
    // The lower bound is tested first and decides alone when it applies. With {3, 1}, the value 2
    // is below 3 and gives 3, although it is also above 1; the value 3 is not below 3, but is
    // above 1, and gives 1.
    const Case cases[] = {
        {{1, 3}, 0, 1}, {{1, 3}, 2, 2}, {{1, 3}, 5, 3},
        {{3, 1}, 2, 3}, {{3, 1}, 0, 3}, {{3, 1}, 5, 1}, {{3, 1}, 3, 1},  // min above max
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.range.Clamp(c.value), c.expected) << c.range.min << ".." << c.range.max << " of " << c.value;
    const MinMax speed(2, 5);
    for (int i = 0; i < 50; ++i) {
        const float v = speed.RandomValue();
        // Both ends of the range are accepted as results.
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 5.0f);
    }
}

}  // namespace
}  // namespace scene_utils_testing
