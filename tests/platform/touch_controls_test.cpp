// The on-screen touch-controls rig: the joystick, the Jump and Run buttons,
// the look drag, the keyboard, and letting go when it is faded out.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace engine::testing {
namespace {

// A 1280 x 720 screen: the stick's base a 200-pixel square with its centre
// at (150, 150), Jump and Run squares at the bottom right.
class TouchControlsTest : public EngineTest {
protected:
    TouchControlsTest() {
        RegisterUiTypes();
        UiEvents::Install(engine());
        Object& canvas = Make("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        Object& controls = Widget("Controls", canvas, {0, 0}, {0, 0}, false);
        controls.GetComponent<RectTransform>()->anchorMax = {1, 1};
        group = &controls.AddComponent<CanvasGroup>();
        rig = &controls.AddComponent<TouchControlsRig>();
        Object& stick = Widget("Joystick", controls, {150, 150}, {200, 200});
        rig->joystick = stick.GetComponent<RectTransform>();
        rig->knob = Widget("Knob", stick, {0, 0}, {80, 80}, false).GetComponent<RectTransform>();
        rig->knob->anchorMin = rig->knob->anchorMax = {0.5f, 0.5f};
        rig->jumpButton = Widget("Jump", controls, {1180, 100}, {120, 120}).GetComponent<RectTransform>();
        rig->runButton = Widget("Run", controls, {1030, 100}, {120, 120}).GetComponent<RectTransform>();
        Frames(1);
    }
    Object& Widget(const std::string& name, Object& parent, Vector2 center, Vector2 size, bool image = true) {
        Object& o = Object::Create(name, parent.transform());
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = center;
        r.sizeDelta = size;
        if (image) o.AddComponent<Image>();
        return o;
    }
    InputState& input() { return engine().input(); }
    // The rig reads a press in one frame; what it sets is read in the next.
    void Settle() { Frames(2); }
    static float Axis(const char* name) { return Input::GetAxis(name); }

    CanvasGroup* group = nullptr;
    TouchControlsRig* rig = nullptr;
};

TEST_F(TouchControlsTest, TheJoystickDrivesTheMoveAxesWithinItsRadius) {
    input().PointerDown({150, 150});
    input().PointerMove({200, 150});  // half way to the rim, to the right
    Settle();
    EXPECT_NEAR(Axis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Axis("Vertical"), 0, 1e-4f);
    EXPECT_NEAR(rig->knob->anchoredPosition.x, 50, 1e-3f) << "the knob shows the push";
    input().PointerMove({150, 400});  // far past the rim, upwards: clamped to 1
    Settle();
    EXPECT_NEAR(Axis("Vertical"), 1, 1e-4f);
    EXPECT_NEAR(Axis("Horizontal"), 0, 1e-4f);
    input().PointerUp({150, 400});
    Settle();
    EXPECT_EQ(Axis("Vertical"), 0);
    EXPECT_EQ(rig->knob->anchoredPosition, Vector2(0, 0));
}

TEST_F(TouchControlsTest, TwoFingersStickAndLookAtOnceAndButtonsPress) {
    input().TouchBegin(1, {150, 150});
    input().TouchBegin(2, {640, 360});
    Settle();
    input().TouchMove(1, {150, 250});
    input().TouchMove(2, {712, 360});  // a tenth of the screen's height to the right
    Settle();
    EXPECT_NEAR(Axis("Vertical"), 1, 1e-4f);
    EXPECT_NEAR(Axis("Mouse X"), 72 * 40.0f / 720, 1e-3f);
    Frames(1);
    EXPECT_EQ(Axis("Mouse X"), 0) << "a finger held still does not look";

    input().TouchBegin(3, {1180, 100});
    Frames(2);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    input().TouchEnd(3, {1180, 100});
    Frames(2);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_NEAR(Axis("Vertical"), 1, 1e-4f) << "the stick finger is still down";
}

TEST_F(TouchControlsTest, KeysWalkJumpAndRunAndLeaveScriptValuesAlone) {
    CrossPlatformInputManager::SetAxis("Vertical", 0.25f);  // as a script sets it
    Frames(5);
    EXPECT_EQ(Axis("Vertical"), 0.25f);

    input().KeyDown(KeyCode::W);
    input().KeyDown(KeyCode::D);
    input().KeyDown(KeyCode::LeftShift);
    Settle();
    EXPECT_NEAR(Axis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_NEAR(Axis("Horizontal"), 0.7071f, 1e-3f);
    EXPECT_TRUE(Input::GetButton("Run"));
    input().KeyUp(KeyCode::W);
    input().KeyUp(KeyCode::D);
    input().KeyDown(KeyCode::Space);
    Settle();
    EXPECT_EQ(Axis("Vertical"), 0);
    EXPECT_TRUE(Input::GetButton("Jump"));
}

TEST_F(TouchControlsTest, FadedOutItLetsGoAndIgnoresPresses) {
    input().PointerDown({150, 150});
    input().PointerMove({150, 250});
    Settle();
    ASSERT_NEAR(Axis("Vertical"), 1, 1e-4f);
    group->SetAlpha(0);
    Settle();
    EXPECT_TRUE(rig->hidden());
    EXPECT_EQ(Axis("Vertical"), 0);
    input().PointerUp({150, 250});
    input().PointerDown({1180, 100});
    Settle();
    EXPECT_FALSE(Input::GetButton("Jump"));
    input().PointerUp({1180, 100});
    Settle();

    // Hidden, its widgets let presses through to the scene; shown again, they take them.
    const UiEvents& ui = *UiEvents::Of(engine());
    EXPECT_EQ(ui.HitTest({150, 150}), nullptr);
    group->SetAlpha(1);
    Settle();
    EXPECT_EQ(ui.HitTest({150, 150}), &rig->joystick->gameObject());
    EXPECT_EQ(ui.HitTest({1180, 100}), &rig->jumpButton->gameObject());
}

}  // namespace
}  // namespace engine::testing
