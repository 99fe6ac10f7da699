/*
 * Turns fingers, the mouse and the keyboard into the virtual axes and buttons of
 * CrossPlatformInputManager. Update first settles whether the rig is visible, then passes pointers
 * through Begin, Hold and End, and reads the keys last. They share the map pointers_: Begin files
 * a pointer under the role it pressed, Hold acts on that role, and End removes it and clears what
 * it drove. Fingers and keys both move the stick through SetStick, which keeps axes and knob in
 * step.
 */
#include "platform/ui/touch_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"

namespace engine {

namespace {

bool Over(const Handle<RectTransform>& widget, Vector2 at) {
    const RectTransform* r = widget.get();
    return r && r->gameObject().activeInHierarchy() && r->ScreenRect().Contains(at);
}

// A press on some other widget (a HUD button) is not a look drag.
bool OverOtherWidget(const Object& rig, Vector2 at) {
    // Without a UiEvents service no widget is found, so the press may start a look drag.
    const UiEvents* ui = UiEvents::Of(Engine::Current());
    const Object* hit = ui ? ui->HitTest(at) : nullptr;
    return hit && hit != &rig && !hit->transform().IsChildOf(rig.transform());
}

float Pressed(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; }

}  // namespace

void TouchControlsRig::Update() {
    const bool wasHidden = hidden_;
    hidden_ = CanvasGroup::EffectiveAlpha(gameObject()) < 0.05f;
    // Called only on a change, since it records which graphics it turned off and later gives back
    // just those.
    if (hidden_ != wasHidden) LetPressesThrough(hidden_);
    if (hidden_) {
        if (!wasHidden) LetGoOfEverything();
        return;
    }
    // Pointers come before keys, because ReadKeyboard yields to a finger that took the stick in
    // this same frame.
    ReadPointers();
    if (keyboard) ReadKeyboard();
}

void TouchControlsRig::OnDisable() { LetGoOfEverything(); }

// Touches when there are any, else the mouse as one more finger.
void TouchControlsRig::ReadPointers() {
    if (Input::touchCount() > 0) {
        pointers_.erase(kMouse);
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began) Begin(t.fingerId, t.position);
            else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) End(t.fingerId);
            else Hold(t.fingerId, t.position);
        }
        return;
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {  // fingers gone without an end
        if (it->first != kMouse) {
            const int id = it->first;
            // Step on before End erases this entry; iterators to other std::map entries stay
            // valid.
            ++it;
            End(id);
        } else {
            ++it;
        }
    }
    const Vector2 at = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) Begin(kMouse, at);
    else if (Input::GetMouseButtonUp(0)) End(kMouse);
    else if (Input::GetMouseButton(0)) Hold(kMouse, at);
}

void TouchControlsRig::Begin(int id, Vector2 at) {
    Pointer p{Role::Look, at};
    if (Over(joystick, at)) p.role = Role::Stick;
    else if (Over(jumpButton, at)) p.role = Role::Jump;
    else if (Over(runButton, at)) p.role = Role::Run;
    else if (OverOtherWidget(gameObject(), at)) return;
    // A second finger on a held control is dropped, so lifting it can't release what the first
    // still holds.
    for (const auto& [other, held] : pointers_)
        if (other != id && held.role == p.role && p.role != Role::Look) return;  // one finger per control
    pointers_[id] = p;
    if (p.role == Role::Jump) CrossPlatformInputManager::SetButtonDown("Jump");
    if (p.role == Role::Run) CrossPlatformInputManager::SetButtonDown("Run");
    Hold(id, at);
}

void TouchControlsRig::Hold(int id, Vector2 at) {
    auto it = pointers_.find(id);
    // A press that Begin turned down does nothing until it lifts and presses anew; so does a
    // finger still down when a hidden rig shows again.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.role == Role::Stick && joystick) {
        const Rect r = joystick->ScreenRect();
        // On a 200 by 200 base the radius is 100: a thumb 50 right of the centre gives (0.5, 0),
        // one 150 right gives 1.5, cut to 1. The floor of 1 prevents a division by zero.
        const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
        Vector2 push = (at - Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f)) / radius;
        if (glm::length(push) > 1) push = glm::normalize(push);
        SetStick(push);
    } else if (p.role == Role::Look) {
        // At lookSpeed 40 and a screen height of 1000, a 50 pixel move gives 2 units. The axes
        // carry the movement since the last call, so a resting finger writes 0.
        const float scale = lookSpeed / std::max(1.0f, Input::screenSize().y);
        CrossPlatformInputManager::SetAxis("Mouse X", (at.x - p.last.x) * scale);
        CrossPlatformInputManager::SetAxis("Mouse Y", (at.y - p.last.y) * scale);
    }
    p.last = at;
}

void TouchControlsRig::End(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    const Role role = it->second.role;
    pointers_.erase(it);
    switch (role) {
        case Role::Stick: SetStick(Vector2(0)); break;
        case Role::Jump: CrossPlatformInputManager::SetButtonUp("Jump"); break;
        case Role::Run: CrossPlatformInputManager::SetButtonUp("Run"); break;
        case Role::Look:
            CrossPlatformInputManager::SetAxis("Mouse X", 0);
            CrossPlatformInputManager::SetAxis("Mouse Y", 0);
            break;
    }
}

void TouchControlsRig::ReadKeyboard() {
    const Vector2 keys(Pressed(KeyCode::D, KeyCode::RightArrow) - Pressed(KeyCode::A, KeyCode::LeftArrow),
                       Pressed(KeyCode::W, KeyCode::UpArrow) - Pressed(KeyCode::S, KeyCode::DownArrow));
    const bool stickHeld = std::any_of(pointers_.begin(), pointers_.end(),
                                       [](const auto& p) { return p.second.role == Role::Stick; });
    // keys_ still holds the previous keys, so letting go writes one final zero and after that the
    // axes are left alone.
    if (!stickHeld && (keys != Vector2(0) || keys_ != Vector2(0))) {
        const float length = glm::length(keys);
        // W and D together give (1, 1), length 1.41, scaled to about 0.71 each. Length 0 skips the
        // division.
        SetStick(length > 1 ? keys / length : keys);
    }
    keys_ = keys;
    if (Input::GetKeyDown(KeyCode::Space)) CrossPlatformInputManager::SetButtonDown("Jump");
    if (Input::GetKeyUp(KeyCode::Space)) CrossPlatformInputManager::SetButtonUp("Jump");
    if (Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::RightShift))
        CrossPlatformInputManager::SetButtonDown("Run");
    if (Input::GetKeyUp(KeyCode::LeftShift) || Input::GetKeyUp(KeyCode::RightShift))
        CrossPlatformInputManager::SetButtonUp("Run");
}

void TouchControlsRig::SetStick(Vector2 value) {
    stick_ = value;
    CrossPlatformInputManager::SetAxis("Horizontal", value.x);
    CrossPlatformInputManager::SetAxis("Vertical", value.y);
    // A full push moves the knob by half the base's shorter side, 100 for a size of 200.
    if (knob && joystick) knob->anchoredPosition = value * (std::min(joystick->sizeDelta.x, joystick->sizeDelta.y) * 0.5f);
}

void TouchControlsRig::LetGoOfEverything() {
    // End erases from pointers_, so the ids are gathered first.
    std::vector<int> ids;
    for (const auto& [id, p] : pointers_) ids.push_back(id);
    for (const int id : ids) End(id);
    // A stick pushed by keys has no pointer whose End would centre it.
    if (keys_ != Vector2(0)) SetStick(Vector2(0));
    keys_ = Vector2(0);
}

// An invisible stick must not swallow a press meant for a part on the bench behind it.
void TouchControlsRig::LetPressesThrough(bool through) {
    if (!through) {
        for (const Handle<Graphic>& g : passedThrough_)
            if (g) g->raycastTarget = true;
        passedThrough_.clear();
        return;
    }
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true)) {
        // Graphics that already ignored presses aren't recorded, so showing the rig doesn't switch
        // them on.
        if (!g->raycastTarget) continue;
        g->raycastTarget = false;
        passedThrough_.emplace_back(g);
    }
}

void TouchControlsRig::Bind(TypeBuilder<TouchControlsRig>& t) {
    t.field("joystick", &TouchControlsRig::joystick)
        .field("knob", &TouchControlsRig::knob)
        .field("jumpButton", &TouchControlsRig::jumpButton)
        .field("runButton", &TouchControlsRig::runButton)
        .field("lookSpeed", &TouchControlsRig::lookSpeed)
        .field("keyboard", &TouchControlsRig::keyboard);
}

}  // namespace engine
