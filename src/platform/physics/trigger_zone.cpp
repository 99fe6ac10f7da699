/*
 * Filters the trigger contacts of its object by tag and passes those that count to the matching
 * event list.
 */
#include "platform/physics/trigger_zone.h"

#include "platform/core/object.h"
#include "platform/physics/colliders.h"

namespace engine {

bool TriggerZone::Counts(const Collider& other) const { return tag.empty() || other.gameObject().CompareTag(tag); }

void TriggerZone::OnTriggerEnter(Collider& other) {
    if (Counts(other)) onEnter.Invoke();
}

// The tag is compared afresh, so an exit can count although its enter did not.
void TriggerZone::OnTriggerExit(Collider& other) {
    if (Counts(other)) onExit.Invoke();
}

void TriggerZone::Bind(TypeBuilder<TriggerZone>& t) {
    t.field("tag", &TriggerZone::tag).field("onEnter", &TriggerZone::onEnter).field("onExit", &TriggerZone::onExit);
}

}  // namespace engine
