#pragma once
// Buttons wired from event lists: ButtonEventsAssign shows a button (by default
// the HUD's action button) that works once per AssignEvents; ButtonInvoker
// replays a button's click list.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Button;
}

class ConditionalTriggerEvents;

namespace Orv {

class ButtonEventsAssign : public engine::Component {
public:
    engine::Handle<engine::Button> Button;  // empty: the HUD's action button, taken at AssignEvents
    engine::EventList OnButtonClick;
    engine::Handle<ConditionalTriggerEvents> ConditionalEvents;

    // Shows the button with one click listener of ours, replacing any others.
    void AssignEvents();
    void AddConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveConditionalEvent();

    static void Bind(engine::TypeBuilder<ButtonEventsAssign>& t);

private:
    void OnClick();
};

}  // namespace Orv

class ButtonInvoker : public engine::Component {
public:
    engine::Handle<engine::Button> Button;

    // Fires the button's click list as a press would, interactable or not.
    void OnClickInvokeButtton();

    static void Bind(engine::TypeBuilder<ButtonInvoker>& t);
};
