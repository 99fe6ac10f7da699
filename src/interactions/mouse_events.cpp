/*
 * Gates both event lists on canClick, read at the moment of each callback, so clearing the flag
 * during a press also silences that press's release.
 */
#include "interactions/mouse_events.h"

using namespace engine;

void MouseEvents_::OnMouseDown() {
    if (canClick) mouseDownEvents.Invoke();
}

void MouseEvents_::OnMouseUp() {
    if (canClick) mouseUpEvents.Invoke();
}

void MouseEvents_::Bind(TypeBuilder<MouseEvents_>& t) {
    t.field("mouseDownEvents", &MouseEvents_::mouseDownEvents)
        .field("mouseUpEvents", &MouseEvents_::mouseUpEvents)
        .field("canClick", &MouseEvents_::canClick)
        .op<bool>("ClickStatus", &MouseEvents_::ClickStatus);
}
