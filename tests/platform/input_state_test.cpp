/*
 * Checks how queued input becomes the state one frame reads: a test feeds events to an InputState,
 * calls BeginFrame, then reads flags, positions, touches and axes as game code would. Queued
 * events stay invisible until BeginFrame. When a control is pressed and released in one queue, the
 * release waits for the next frame together with what was queued behind it, so neither change is
 * lost. One table of controls sends the same scripts through mouse buttons, a touch, a key and a
 * rig button. The last test goes through the static facades, which need a live Engine.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/errors.h"

namespace engine {
namespace {

// held / down this frame / up this frame, as one frame reads them.
struct Flags {
    // Stays true from the frame of the press up to, but not including, the frame of the release.
    bool held = false;
    // An edge flag: true in the frame that takes in the press and false again in the next one.
    bool down = false;
    bool up = false;
    // Compares the three flags together, so a single EXPECT_EQ catches a wrong edge as well as a
    // wrong level. The stream operator below lets a failure print the flags by name.
    friend bool operator==(const Flags&, const Flags&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Flags& f) {
        return out << "{held " << f.held << ", down " << f.down << ", up " << f.up << "}";
    }
};

constexpr Flags kIdle{false, false, false};
// The press frame already counts as held, so code that polls the level does not lag a frame behind
// code that waits for the edge.
constexpr Flags kPressed{true, true, false};
constexpr Flags kHeld{true, false, false};
// Held is already false in the frame that reports the release.
constexpr Flags kReleased{false, false, true};

// One kind of two-state control: how a backend presses and releases it, and
// how game code reads it.
struct Control {
    std::string name;
    // Press and release just queue an event. The caller must run BeginFrame before read can show
    // the result.
    std::function<void(InputState&)> press;
    std::function<void(InputState&)> release;
    std::function<Flags(const InputState&)> read;
};

// Each row names a control, its two events and its reader. The touch row is read through mouse
// button 0 because the first finger drives the pointer. Its finger id is 4, which shows that the
// id does not have to be 0 for that.
std::vector<Control> TwoStateControls() {
    // Builds a reader for one button. The inner lambda copies the button number, since the
    // parameter is gone by the time the reader runs.
    const auto mouse = [](int button) {
        return [button](const InputState& in) {
            return Flags{in.GetMouseButton(button), in.GetMouseButtonDown(button),
                         in.GetMouseButtonUp(button)};
        };
    };
    return {
        {"left mouse button", [](InputState& in) { in.PointerDown({1, 2}); },
         [](InputState& in) { in.PointerUp({1, 2}); }, mouse(0)},
        {"right mouse button", [](InputState& in) { in.PointerDown({1, 2}, 1); },
         [](InputState& in) { in.PointerUp({1, 2}, 1); }, mouse(1)},
        {"first touch as the pointer", [](InputState& in) { in.TouchBegin(4, {1, 2}); },
         [](InputState& in) { in.TouchEnd(4, {1, 2}); }, mouse(0)},
        {"key", [](InputState& in) { in.KeyDown(KeyCode::Space); },
         [](InputState& in) { in.KeyUp(KeyCode::Space); },
         [](const InputState& in) {
             const KeyCode k = KeyCode::Space;
             return Flags{in.GetKey(k), in.GetKeyDown(k), in.GetKeyUp(k)};
         }},
        {"rig button", [](InputState& in) { in.SetButton("Jump", true); },
         [](InputState& in) { in.SetButton("Jump", false); },
         [](const InputState& in) {
             return Flags{in.GetButton("Jump"), in.GetButtonDown("Jump"), in.GetButtonUp("Jump")};
         }},
    };
}

// Feeds `queue` before the first frame, then runs one frame per expected entry.
void ExpectFrames(const Control& control, const std::vector<std::function<void(InputState&)>>& queue,
                  const std::vector<Flags>& frames) {
    // Puts the control's name into failure messages, which would otherwise point at the same
    // shared loop for each control.
    SCOPED_TRACE(control.name);
    InputState input;
    // The whole queue goes in before the first BeginFrame, so the expected frames show how
    // InputState itself spreads the events out.
    for (const auto& event : queue) event(input);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        input.BeginFrame();
        EXPECT_EQ(control.read(input), frames[i]) << "frame " << i;
    }
}

// Walks one control through its full cycle: pressed, held, held again, released, idle. The step
// after each edge shows that the down or up flag is gone one frame later.
TEST(InputStateControls, PressAndReleaseFlagsLastOneFrame) {
    for (const Control& c : TwoStateControls()) {
        SCOPED_TRACE(c.name);
        InputState input;
        c.press(input);
        input.BeginFrame();
        EXPECT_EQ(c.read(input), kPressed);
        input.BeginFrame();
        EXPECT_EQ(c.read(input), kHeld);
        c.press(input);  // pressing a held control changes nothing
        input.BeginFrame();
        EXPECT_EQ(c.read(input), kHeld);
        c.release(input);
        input.BeginFrame();
        EXPECT_EQ(c.read(input), kReleased);
        input.BeginFrame();
        EXPECT_EQ(c.read(input), kIdle);
    }
}

TEST(InputStateControls, PressAndReleaseQueuedForOneFrameAreBothSeen) {
    for (const Control& c : TwoStateControls()) {
        // Two events fill two frames: the press lands in frame 0, the release in frame 1, and
        // frame 2 shows that nothing is left over.
        ExpectFrames(c, {c.press, c.release}, {kPressed, kReleased, kIdle});
        // A second press does not share a frame with the release before it either, so four events
        // take frames 0 to 3 and frame 4 is idle.
        ExpectFrames(c, {c.press, c.release, c.press, c.release},
                     {kPressed, kReleased, kPressed, kReleased, kIdle});
    }
}

TEST(InputStateControls, EventsAfterADeferredOneKeepTheirOrder) {
    InputState input;
    // The release cannot share a frame with its press, so it splits the queue there. The key
    // belongs to another control but still waits behind the release. Letting it overtake would
    // show game code an order that did not happen.
    input.PointerDown({5, 5});
    input.PointerUp({7, 7});
    input.KeyDown(KeyCode::A);  // came after the release, so it must not be seen before it

    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // The release carries its own position, which waits with it. Frame one still shows the press
    // at (5, 5), and (7, 7) arrives with the up flag.
    EXPECT_EQ(input.mousePosition(), Vector2(5, 5));
    EXPECT_FALSE(input.GetKey(KeyCode::A));

    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), Vector2(7, 7));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
}

TEST(InputStateControls, UnknownButtonsAndKeysReadAsUp) {
    InputState input;
    // The count is one past the last valid button index, and KeyCode::Count is likewise past the
    // last key. Feeding either must leave the state readable, and the reads below cover both ends
    // of the button range.
    input.PointerDown({0, 0}, InputState::kMouseButtonCount);
    input.KeyDown(KeyCode::Count);
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButton(-1));
    EXPECT_FALSE(input.GetMouseButton(InputState::kMouseButtonCount));
    EXPECT_FALSE(input.GetKey(KeyCode::Count));
    EXPECT_FALSE(input.GetKey(KeyCode::None));
}

TEST(InputStatePointer, MouseMovesThePointerWithoutAButton) {
    InputState input;
    input.PointerMove({30, 40});
    input.BeginFrame();
    EXPECT_EQ(input.mousePosition(), Vector2(30, 40));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);  // a mouse is not a touch
}

TEST(InputStatePointer, FirstTouchDrivesThePointerUntilItLifts) {
    InputState input;
    // Two fingers land in the same frame. The one queued first gets the pointer, and both are
    // listed as touches.
    input.TouchBegin(5, {10, 10});
    input.TouchBegin(6, {90, 90});
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2(10, 10));

    input.TouchMove(6, {80, 80});
    input.PointerMove({0, 0});  // the mouse does not move a pointer a finger holds
    // Finger 5 holds the pointer, so its move is the one that shows, although finger 6 and the
    // mouse moved in the same frame.
    input.TouchMove(5, {20, 10});
    input.BeginFrame();
    EXPECT_EQ(input.mousePosition(), Vector2(20, 10));

    // The lift position counts too: the pointer goes to (25, 10) in the frame that reports the
    // button up.
    input.TouchEnd(5, {25, 10});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), Vector2(25, 10));

    // The finger still down does not take over the pointer...
    input.TouchMove(6, {70, 70});
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), Vector2(25, 10));

    // ...but the next finger that comes down does.
    input.TouchBegin(7, {50, 60});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2(50, 60));
}

TEST(InputStatePointer, TouchLeavesThePointerToAMouseThatHoldsIt) {
    InputState input;
    // The mouse press is queued before the touch, so the pointer is already taken when the finger
    // lands. The finger is still counted as a touch.
    input.PointerDown({1, 1});
    input.TouchBegin(0, {50, 50});
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.mousePosition(), Vector2(1, 1));

    // Ending a finger that does not drive the pointer must neither release button 0 nor move the
    // pointer to (60, 60).
    input.TouchEnd(0, {60, 60});
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButton(0));  // still the mouse's press
    EXPECT_EQ(input.mousePosition(), Vector2(1, 1));
}

TEST(InputStateTouches, PhasesFromBeginToGone) {
    InputState input;
    // Captures the input by reference, so a call sees the state of the latest BeginFrame. A failed
    // ASSERT leaves just this lambda: GetTouch is then skipped, but the test goes on with its next
    // step.
    const auto expectTouch = [&](TouchPhase phase, Vector2 position, Vector2 delta) {
        ASSERT_EQ(input.touchCount(), 1);
        const Touch touch = input.GetTouch(0);
        EXPECT_EQ(touch.fingerId, 3);
        EXPECT_EQ(touch.phase, phase);
        EXPECT_EQ(touch.position, position);
        EXPECT_EQ(touch.deltaPosition, delta);
    };

    // The finger id is 3 while the lookup uses index 0. GetTouch takes a place in the list, not an
    // id.
    input.TouchBegin(3, {10, 10});
    input.BeginFrame();
    expectTouch(TouchPhase::Began, {10, 10}, {0, 0});

    input.BeginFrame();
    expectTouch(TouchPhase::Stationary, {10, 10}, {0, 0});

    input.TouchMove(3, {15, 10});
    // The delta spans the whole frame: from (10, 10) through (15, 10) to (15, 18) gives (5, 8),
    // not just the last step of (0, 8).
    input.TouchMove(3, {15, 18});  // two moves in one frame add up
    input.BeginFrame();
    expectTouch(TouchPhase::Moved, {15, 18}, {5, 8});

    input.TouchMove(3, {15, 18});  // a move to where it is is no move
    input.BeginFrame();
    expectTouch(TouchPhase::Stationary, {15, 18}, {0, 0});

    // The end event can move the finger as well: from (15, 18) to (20, 18) leaves a delta of (5,
    // 0) under the Ended phase.
    input.TouchEnd(3, {20, 18});
    input.BeginFrame();
    expectTouch(TouchPhase::Ended, {20, 18}, {5, 0});

    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputStateTouches, CanceledTouchIsReportedOnceThenGone) {
    InputState input;
    input.TouchBegin(1, {1, 1});
    input.BeginFrame();
    // A cancel also lets go of the pointer, so button 0 reports up just as it would after a normal
    // lift.
    input.TouchCancel(1, {1, 1});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputStateTouches, QuickTapsOfOneFingerSpreadOverFrames) {
    InputState input;
    // Five events fill four frames. Begin and move share frame 0 at (4, 1), the end takes frame 1
    // at (5, 1), and the second tap takes frames 2 and 3 at (9, 9). The reused finger id must wait
    // until the first tap's end has been seen.
    input.TouchBegin(2, {1, 1});
    input.TouchMove(2, {4, 1});
    input.TouchEnd(2, {5, 1});
    input.TouchBegin(2, {9, 9});
    input.TouchEnd(2, {9, 9});

    std::vector<TouchPhase> phases;
    std::vector<Vector2> positions;
    for (int frame = 0; frame < 4; ++frame) {
        input.BeginFrame();
        // Guards the GetTouch calls below, which throw when index 0 does not exist.
        ASSERT_EQ(input.touchCount(), 1) << "frame " << frame;
        phases.push_back(input.GetTouch(0).phase);
        positions.push_back(input.GetTouch(0).position);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                               TouchPhase::Ended}));
    // The move before the end lands in the first frame; nothing is lost.
    EXPECT_EQ(positions, (std::vector<Vector2>{{4, 1}, {5, 1}, {9, 9}, {9, 9}}));
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputStateTouches, TouchesAreListedInTheOrderTheyBegan) {
    InputState input;
    // The larger id begins first, so a list sorted by finger id would fail here.
    input.TouchBegin(9, {1, 1});
    input.BeginFrame();
    input.TouchBegin(2, {2, 2});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 9);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_THROW(input.GetTouch(2), EngineError);
    EXPECT_THROW(input.GetTouch(-1), EngineError);
}

TEST(InputStateKeys, NamesRoundTripForEveryKey) {
    // Relies on the key codes running without gaps from 0 up to Count. Two codes sharing a name
    // would fail, since a name maps back to one key.
    for (int code = 0; code < static_cast<int>(KeyCode::Count); ++code) {
        const auto key = static_cast<KeyCode>(code);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
}

TEST(InputStateKeys, NamesAsScriptsWriteThem) {
    // Matching ignores case, as "space" and "LEFTSHIFT" show, but needs the whole name: "Esc" and
    // "Alpha" are beginnings of real names and still give nullopt.
    const struct {
        std::string_view name;
        std::optional<KeyCode> key;
    } cases[] = {
        {"Escape", KeyCode::Escape},   {"space", KeyCode::Space},    {"A", KeyCode::A},
        {"p", KeyCode::P},             {"F11", KeyCode::F11},        {"Alpha1", KeyCode::Alpha1},
        {"KeypadEnter", KeyCode::KeypadEnter}, {"LEFTSHIFT", KeyCode::LeftShift},
        {"Esc", std::nullopt},         {"F13", std::nullopt},        {"", std::nullopt},
        {"Alpha", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << "'" << c.name << "'";
    EXPECT_EQ(KeyCodeName(KeyCode::Return), "Return");
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "None");
}

TEST(InputStateRig, AxesAndButtonsByName) {
    InputState input;
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.SetAxis("Horizontal", -0.75f);
    input.SetAxis("Mouse X", 3.5f);
    input.SetAxis("Mouse X", 1.5f);  // the latest value of the frame wins
    input.SetButton("Run", true);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);  // not before the frame samples
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.75f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 1.5f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(input.GetButton("Run"));
    EXPECT_FALSE(input.GetButton("Jump"));
    // A button nobody has set is simply up. It does not report a release.
    EXPECT_FALSE(input.GetButtonUp("Jump"));
}

TEST(InputStateRig, SwitchedOffRigReadsNeutralAndForgetsWhatWasHeld) {
    InputState input;
    EXPECT_TRUE(input.touchControlsEnabled());
    input.SetAxis("Horizontal", 1);
    input.SetButton("Jump", true);
    input.BeginFrame();

    input.SetAxis("Vertical", 1);  // queued before the switch: the rig is gone when it lands
    // The switch drops the held axis and button. The Vertical value queued just before it is lost
    // as well, while values set later, with the rig off, are stored but read as neutral.
    input.SetTouchControlsEnabled(false);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.GetButton("Jump"));

    input.SetAxis("Mouse Y", 0.5f);  // set while off: kept for when it is back
    input.SetButton("Run", true);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
    EXPECT_FALSE(input.GetButtonDown("Run"));

    // Takes effect without another BeginFrame: what was stored while the rig was off can be read
    // at once.
    input.SetTouchControlsEnabled(true);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);  // the hold from before the switch is gone
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.5f);
    EXPECT_TRUE(input.GetButton("Run"));
}

TEST(InputStateScreen, DefaultSizeAndMinimisedWindow) {
    InputState input;
    EXPECT_EQ(input.screenSize(), Vector2(1280, 720));
    input.SetScreenSize({1080, 1920});
    // A size with a side of zero or less is ignored as a whole, so the height of 100 below is not
    // taken over either. The last good size stays.
    input.SetScreenSize({0, 0});
    input.SetScreenSize({-5, 100});
    EXPECT_EQ(input.screenSize(), Vector2(1080, 1920));
}

TEST(InputFacades, ReadTheCurrentEngine) {
    // Nothing hands this engine to the facades, so constructing it must be enough for them to find
    // it.
    Engine engine;  // no data folder: nothing touches the disk
    InputState& input = engine.input();
    input.KeyDown(KeyCode::Escape);
    input.TouchBegin(0, {12, 34});
    // Facade writes land in the same InputState as the direct calls above, so the one BeginFrame
    // below publishes both.
    CrossPlatformInputManager::SetAxis("Horizontal", 0.25f);
    CrossPlatformInputManager::SetButtonDown("Jump");
    input.BeginFrame();

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(12, 34));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0.25f);
    EXPECT_TRUE(CrossPlatformInputManager::GetButtonDown("Jump"));
    EXPECT_EQ(Input::screenSize(), Vector2(1280, 720));

    CrossPlatformInputManager::SetTouchControlsEnabled(false);
    EXPECT_FALSE(CrossPlatformInputManager::touchControlsEnabled());
    EXPECT_EQ(CrossPlatformInputManager::GetAxisRaw("Horizontal"), 0.0f);
    // Input reads the same rig buttons as CrossPlatformInputManager, so switching the rig off
    // silences both facades.
    EXPECT_FALSE(Input::GetButton("Jump"));
}

}  // namespace
}  // namespace engine
