#pragma once
// Fires authored event lists when a press on this object's collider begins and
// when that press ends (wherever the pointer is then), while clicks are allowed.

#include "interactions/touchable.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"

class MouseEvents_ : public engine::Component {
public:
    engine::EventList mouseDownEvents;
    engine::EventList mouseUpEvents;
    bool canClick = true;

    void ClickStatus(bool status) { canClick = status; }

    static void Bind(engine::TypeBuilder<MouseEvents_>& t);

protected:
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseEnter() override { ShowTouchable(*this, canClick); }
    void OnMouseExit() override { ShowTouchable(*this, false); }
    void OnDisable() override { ShowTouchable(*this, false); }
};
