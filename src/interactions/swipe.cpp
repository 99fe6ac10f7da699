/*
 * Follows one finger from touch-down to release and compares the two points to decide between a
 * tap and a swipe in one of four directions. Each frame Update handles the keys, then passes a
 * lone touch to Follow; with no touch or several, ForgetLiftedFinger decides whether the followed
 * finger still counts. Follow fills fp, lp and finger, and Classify reads the points once that
 * same finger ends. The direction flags decide which event a touch swipe fires, while the keys
 * fire theirs whatever the flags say.
 */
#include "interactions/swipe.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input_state.h"

using namespace engine;

namespace {
constexpr int kThresholdPercentOfHeight = 15;

Vector3 OnScreen(const Touch& touch) { return {touch.position.x, touch.position.y, 0}; }
}  // namespace

void Swip::IsSwipeDown(bool canSwipe) { Down_Swipe = canSwipe; }

void Swip::Start() {
    const int screenHeight = static_cast<int>(Input::screenSize().y);
    // Multiplying before dividing matters in whole-number arithmetic, since 15 / 100 alone would
    // be 0. A height of 750 gives 11250 / 100 = 112 pixels, rounded down. The height is read once,
    // so a later change of screen size leaves the threshold as it was.
    dragDistance = static_cast<float>(screenHeight * kThresholdPercentOfHeight / 100);
}

void Swip::Update() {
    KeyboardShortcuts();
    if (Input::touchCount() == 1) Follow(Input::GetTouch(0));
    else ForgetLiftedFinger();
}

// The followed finger may lift while others are down; its id may come back as
// a new finger, which must not inherit the old start.
void Swip::ForgetLiftedFinger() {
    if (!finger) return;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId != *finger) continue;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) finger.reset();
        return;
    }
    // The followed id is in no current touch, which includes the case of no touches at all.
    finger.reset();
}

void Swip::KeyboardShortcuts() {
    if (Input::GetKeyDown(KeyCode::Space)) UpSwipe_Event.Invoke();
    if (Input::GetKeyDown(KeyCode::KeypadEnter)) Down_Swipe_Event.Invoke();
    if (Input::GetKeyDown(KeyCode::P)) left_Swipe_Event.Invoke();
    if (Input::GetKeyDown(KeyCode::O)) Right_Swipe_Event.Invoke();
}

// A finger that began while another was down never set fp, so its end is not
// classified against another finger's start.
void Swip::Follow(const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::Began:
            fp = lp = OnScreen(touch);
            finger = touch.fingerId;
            break;
        case TouchPhase::Moved:
            if (finger == touch.fingerId) lp = OnScreen(touch);
            break;
        case TouchPhase::Ended:
            // An empty finger equals no id, so a touch whose begin was not followed stops here.
            if (finger != touch.fingerId) break;
            lp = OnScreen(touch);
            finger.reset();
            Classify();
            break;
        case TouchPhase::Canceled:
            if (finger == touch.fingerId) finger.reset();
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void Swip::Classify() {
    const float dx = std::abs(lp.x - fp.x);
    const float dy = std::abs(lp.y - fp.y);
    // Both axes must stay within the threshold for a tap, and the limit itself still counts: at
    // 112, a move of 112 by 40 is a tap and 113 by 40 a swipe.
    if (dx <= dragDistance && dy <= dragDistance) {
        Debug::Log("Tap");
        return;
    }
    // A tie goes to the vertical branch, so 200 by 200 is read as up or down.
    if (dx > dy) {
        if (lp.x > fp.x) {
            Debug::Log("Right Swipe");
            if (Swipe_Right) Right_Swipe_Event.Invoke();
        } else {
            Debug::Log("Left Swipe");
            if (Swipe_Left) left_Swipe_Event.Invoke();
        }
        return;
    }
    if (lp.y > fp.y) {
        Debug::Log("Up Swipe");
        if (Up_Swipe) UpSwipe_Event.Invoke();
    } else {
        Debug::Log("Down Swipe");
        if (Down_Swipe) Down_Swipe_Event.Invoke();
        else DownSwipeEnd_Event.Invoke();
    }
}

void Swip::Bind(TypeBuilder<Swip>& t) {
    t.field("Up_Swipe", &Swip::Up_Swipe)
        .field("Down_Swipe", &Swip::Down_Swipe)
        .field("Swipe_Left", &Swip::Swipe_Left)
        .field("Swipe_Right", &Swip::Swipe_Right)
        .field("UpSwipe_Event", &Swip::UpSwipe_Event)
        .field("Down_Swipe_Event", &Swip::Down_Swipe_Event)
        .field("DownSwipeEnd_Event", &Swip::DownSwipeEnd_Event)
        .field("left_Swipe_Event", &Swip::left_Swipe_Event)
        .field("Right_Swipe_Event", &Swip::Right_Swipe_Event)
        .op<bool>("IsSwipeDown", &Swip::IsSwipeDown);
}
