#pragma once
// Recognises a tap or a one-finger swipe in one of four directions and fires
// the event list of that direction. Keyboard shortcuts stand in for the
// swipes when playing without a touch screen: Space up, KeypadEnter down,
// P left, O right.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {
struct Touch;
}

class Swip : public engine::Component {
public:
    bool Up_Swipe = false;
    bool Down_Swipe = false;
    bool Swipe_Left = false;
    bool Swipe_Right = false;
    engine::EventList UpSwipe_Event;
    engine::EventList Down_Swipe_Event;
    engine::EventList DownSwipeEnd_Event;  // a down swipe while Down_Swipe is false
    engine::EventList left_Swipe_Event;
    engine::EventList Right_Swipe_Event;

    void IsSwipeDown(bool canSwipe);

    float swipeThreshold() const { return dragDistance; }
    static void Bind(engine::TypeBuilder<Swip>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void KeyboardShortcuts();
    void Follow(const engine::Touch& touch);
    void ForgetLiftedFinger();
    void Classify();

    engine::Vector3 fp{0, 0, 0};  // where the current touch began
    engine::Vector3 lp{0, 0, 0};  // where it is now
    float dragDistance = 0;       // 15 % of the screen height, in pixels
    // The finger whose begin set fp: only its own end is classified.
    std::optional<int> finger;
};
