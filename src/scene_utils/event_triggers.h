#pragma once
// Relays that fire authored event lists at moments of a component's life, after
// a delay, or when another event list calls them: the glue with which scenes
// chain repair steps without code.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Text;
}

// Fires a list when created, each time enabled, when it starts and each time disabled.
class EventTriggers : public engine::Component {
public:
    engine::EventList OnAwakeEvent;
    engine::EventList OnEnableEvent;
    engine::EventList OnStartEvent;
    engine::EventList OnDisableEvents;

    static void Bind(engine::TypeBuilder<EventTriggers>& t);

protected:
    void Awake() override { OnAwakeEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void Start() override { OnStartEvent.Invoke(); }
    void OnDisable() override { OnDisableEvents.Invoke(); }
};

// Fires OnEnableEvent EnableDelay seconds after each enabling; deactivating the
// object first cancels it.
class EventTriggersDelay : public engine::Component {
public:
    float EnableDelay = 0;
    engine::EventList OnEnableEvent;

    static void Bind(engine::TypeBuilder<EventTriggersDelay>& t);

protected:
    void OnEnable() override;

private:
    engine::Routine FireAfterDelay();
};

// A countdown started from an event list, shown on TimerText when one is set.
class DelayTriggerEvent : public engine::Component {
public:
    engine::EventList Events;
    engine::Handle<engine::Text> TimerText;

    void TriggerEvent(float time);

    static void Bind(engine::TypeBuilder<DelayTriggerEvent>& t);

private:
    engine::Routine CountDown(float time);
};

// A named relay: other components hold it and call OnEvent.
class ConditionalTriggerEvents : public engine::Component {
public:
    engine::EventList OnTriggerEvent;

    void OnEvent() { OnTriggerEvent.Invoke(); }

    static void Bind(engine::TypeBuilder<ConditionalTriggerEvents>& t);
};
