#pragma once
// Fires authored event lists when a press on this user-interface widget
// begins and when that press is released (wherever the pointer is then).

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_events.h"

class IPointers : public engine::Component, public engine::PointerHandler {
public:
    engine::EventList mouseButtonDownTask;
    engine::EventList mouseButtonUpTask;

    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;

    static void Bind(engine::TypeBuilder<IPointers>& t);
};
