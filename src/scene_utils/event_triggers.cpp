/*
 * Runs the delayed event lists as coroutines and binds the fields and operations of the trigger
 * components by name. EventTriggersDelay starts a wait on each enabling, and DelayTriggerEvent
 * starts one for each TriggerEvent call. Both fire their list as the last step of the coroutine.
 */
#include "scene_utils/event_triggers.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/ui/widgets.h"

using namespace engine;

void EventTriggers::Bind(TypeBuilder<EventTriggers>& t) {
    t.field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
        .field("OnEnableEvent", &EventTriggers::OnEnableEvent)
        .field("OnStartEvent", &EventTriggers::OnStartEvent)
        .field("OnDisableEvents", &EventTriggers::OnDisableEvents);
}

void EventTriggersDelay::OnEnable() { StartCoroutine(FireAfterDelay()); }

Routine EventTriggersDelay::FireAfterDelay() {
    co_await WaitForSeconds(EnableDelay);
    OnEnableEvent.Invoke();
}

void EventTriggersDelay::Bind(TypeBuilder<EventTriggersDelay>& t) {
    t.field("EnableDelay", &EventTriggersDelay::EnableDelay).field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent);
}

// Each call starts a countdown of its own and does not stop one already running.
void DelayTriggerEvent::TriggerEvent(float time) { StartCoroutine(CountDown(time)); }

Routine DelayTriggerEvent::CountDown(float time) {
    // Without a text there is nothing to redraw, so a single wait covers the whole delay.
    if (!TimerText) {
        co_await WaitForSeconds(time);
        Events.Invoke();
        co_return;
    }
    float remaining = time;
    // A time of zero skips the loop, so the text is hidden and the events fire without waiting a
    // frame.
    while (!Approximately(remaining, 0)) {
        TimerText->gameObject().SetActive(true);
        // MoveTowards stops at zero instead of passing it, which lets the loop end: 0.01 left and
        // a frame of 0.02 give 0.
        remaining = MoveTowards(remaining, 0, Time::deltaTime());
        // Rounds to the nearest second, halves upwards: 2.5 shows 3 and 0.4 shows 0.
        TimerText->text = std::to_string(static_cast<long>(std::lround(remaining)));
        co_await NextFrame();
    }
    TimerText->gameObject().SetActive(false);
    Events.Invoke();
}

void DelayTriggerEvent::Bind(TypeBuilder<DelayTriggerEvent>& t) {
    t.field("Events", &DelayTriggerEvent::Events)
        .field("TimerText", &DelayTriggerEvent::TimerText)
        .op<float>("TriggerEvent", &DelayTriggerEvent::TriggerEvent);
}

void ConditionalTriggerEvents::Bind(TypeBuilder<ConditionalTriggerEvents>& t) {
    t.field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent).op("OnEvent", &ConditionalTriggerEvents::OnEvent);
}
