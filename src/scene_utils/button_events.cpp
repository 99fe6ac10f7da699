/*
 * Arms a button for a single press and relays that press to event lists. AssignEvents picks the
 * button, shows it and installs one listener. The press runs OnClick, which fires the component's
 * own list, then the conditional relay if one is set, and finally removes the listeners and hides
 * the button. AssignEvents has to run again before another press works.
 */
#include "scene_utils/button_events.h"

#include "level_runtime/ui_manager.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"
#include "scene_utils/event_triggers.h"

using namespace engine;

namespace Orv {

void ButtonEventsAssign::AssignEvents() {
    // The fallback is stored in the field, so later calls reuse the same button while the handle
    // stays valid.
    if (!Button) Button = UIManager::Instance()->ActionButton;
    Button->gameObject().SetActive(true);
    // Clearing first keeps repeated calls from stacking listeners, so one press runs OnClick once.
    Button->onClick.RemoveAllListeners();
    // The button may outlive this component (the HUD's does): the listener holds a weak handle.
    Handle<ButtonEventsAssign> self(this);
    Button->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void ButtonEventsAssign::OnClick() {
    OnButtonClick.Invoke();
    if (ConditionalEvents) ConditionalEvents->OnEvent();
    Button->onClick.RemoveAllListeners();
    Button->gameObject().SetActive(false);
}

void ButtonEventsAssign::AddConditionalEvent(ConditionalTriggerEvents* events) { ConditionalEvents = events; }

void ButtonEventsAssign::RemoveConditionalEvent() { ConditionalEvents = nullptr; }

void ButtonEventsAssign::Bind(TypeBuilder<ButtonEventsAssign>& t) {
    t.field("Button", &ButtonEventsAssign::Button)
        .field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
        .field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents)
        .op("AssignEvents", &ButtonEventsAssign::AssignEvents)
        .op<ConditionalTriggerEvents*>("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent)
        .op("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
}

}  // namespace Orv

void ButtonInvoker::OnClickInvokeButtton() { Button->onClick.Invoke(); }

void ButtonInvoker::Bind(TypeBuilder<ButtonInvoker>& t) {
    t.field("Button", &ButtonInvoker::Button).op("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
}
