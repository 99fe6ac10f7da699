#pragma once
// The on-screen touch-controls rig: a joystick (bottom left) that drives the
// axes "Horizontal" and "Vertical", buttons for "Jump" and "Run", and a drag
// anywhere else that drives the look axes "Mouse X" and "Mouse Y". On the
// desktop the keyboard drives the same axes and buttons (WASD or the arrows,
// Space, Shift) and the mouse works like one finger.
//
// Each finger (or the mouse) is claimed by what it first pressed and drives
// it until it lifts. The rig writes the axes only while it drives them and
// once more when it lets go, so values a script sets (the headless runner's
// "axis" lines) are left alone. While the rig is faded out (its canvas
// groups' alpha near 0: the HUD focus took the controls away) it lets go of
// everything, ignores presses and lets them through to what lies behind it
// (its widgets stop taking presses until it shows again).

#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/ui/widgets.h"

namespace engine {

class RectTransform;

class TouchControlsRig : public Component {
public:
    Handle<RectTransform> joystick;  // the stick's base; its rectangle is where a thumb starts it
    Handle<RectTransform> knob;      // a child of the base, moved to show the stick
    Handle<RectTransform> jumpButton;
    Handle<RectTransform> runButton;
    float lookSpeed = 40;    // look axis units for a drag across the screen's height
    bool keyboard = true;    // WASD / arrows, Space, Shift

    // How far the stick is pushed, each axis -1..1 (length at most 1).
    Vector2 stick() const { return stick_; }
    bool hidden() const { return hidden_; }

    static void Bind(TypeBuilder<TouchControlsRig>& t);

protected:
    void Update() override;
    void OnDisable() override;

private:
    enum class Role { Stick, Jump, Run, Look };
    struct Pointer {
        Role role = Role::Look;
        Vector2 last{0, 0};
    };
    static constexpr int kMouse = -1;  // the pointer id of the mouse

    void Begin(int id, Vector2 at);
    void Hold(int id, Vector2 at);
    void End(int id);
    void ReadPointers();
    void ReadKeyboard();
    void SetStick(Vector2 value);
    void LetGoOfEverything();
    void LetPressesThrough(bool through);

    std::map<int, Pointer> pointers_;
    Vector2 stick_{0, 0};
    Vector2 keys_{0, 0};
    bool hidden_ = false;
    std::vector<Handle<Graphic>> passedThrough_;  // widgets that stopped taking presses while hidden
};

}  // namespace engine
