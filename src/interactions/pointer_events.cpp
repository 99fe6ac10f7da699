/*
 * Forwards the press and release callbacks straight to the two authored event lists, with no state
 * or condition in between.
 */
#include "interactions/pointer_events.h"

using namespace engine;

void IPointers::OnPointerDown(const PointerEventData&) { mouseButtonDownTask.Invoke(); }

void IPointers::OnPointerUp(const PointerEventData&) { mouseButtonUpTask.Invoke(); }

void IPointers::Bind(TypeBuilder<IPointers>& t) {
    t.field("mouseButtonDownTask", &IPointers::mouseButtonDownTask)
        .field("mouseButtonUpTask", &IPointers::mouseButtonUpTask);
}
