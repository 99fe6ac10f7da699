/*
 * Turns trigger callbacks into authored events, filtered by tag. Entering and leaving both go
 * through ForEachMatchingTag, which runs the given action for each listed tag that matches. The
 * action invokes the event list first and then the conditional component, if one is set; on
 * leaving it finally hides the assigned button.
 */
#include "level_runtime/trigger_events.h"

#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "platform/ui/widgets.h"
#include "scene_utils/button_events.h"
#include "scene_utils/event_triggers.h"

namespace Orv {

using namespace engine;

// There is one slot per direction, so adding a component replaces the one set before, and removing
// clears the slot.
void TriggerEvents::AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) { OnEnterConditionalEvents = events; }
void TriggerEvents::AddOnExitConditionalEvent(ConditionalTriggerEvents* events) { OnExitConditionalEvents = events; }
void TriggerEvents::RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents = nullptr; }
void TriggerEvents::RemoveOnExitConditionalEvent() { OnExitConditionalEvents = nullptr; }

// Does not stop at the first match: a tag listed twice fires twice for the same collider.
template <class Fire>
void TriggerEvents::ForEachMatchingTag(const Collider& other, Fire fire) {
    // A fired event may destroy this component. The handle is tested before each tag, so the loop
    // ends instead of firing on a component that is gone.
    const Handle<TriggerEvents> self(this);
    const std::vector<std::string> tags = TriggerTags;  // an event may change the list
    for (const std::string& tag : tags) {
        if (!self) return;
        if (other.gameObject().CompareTag(tag)) fire();
    }
}

void TriggerEvents::OnTriggerEnter(Collider& other) {
    ForEachMatchingTag(other, [this] {
        OnTriggerEnterEvent.Invoke();
        // Read after the event list has run, so a conditional component that an event adds or
        // removes already counts for this entry.
        if (OnEnterConditionalEvents) OnEnterConditionalEvents->OnEvent();
    });
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    ForEachMatchingTag(other, [this] {
        OnTriggerExitEvent.Invoke();
        if (OnExitConditionalEvents) OnExitConditionalEvents->OnEvent();
        // Looked up on each matching exit, so an assigner added later is found too; having none,
        // or one without a button, is fine.
        const auto* assigner = gameObject().GetComponent<ButtonEventsAssign>();
        if (assigner && assigner->Button) assigner->Button->gameObject().SetActive(false);
    });
}

void TriggerEvents::Bind(TypeBuilder<TriggerEvents>& t) {
    t.field("TriggerTags", &TriggerEvents::TriggerTags)
        .field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
        .field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
        .field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents)
        .op<ConditionalTriggerEvents*>("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
        .op<ConditionalTriggerEvents*>("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
        .op("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
        .op("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
}

}  // namespace Orv
