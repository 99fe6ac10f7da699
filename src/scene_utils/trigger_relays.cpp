/*
 * Reacts to tagged colliders entering and leaving a trigger. Both components walk their tag list
 * on each event and first change transforms, then fire their list, so listeners see the new
 * rotation or parent. LookAtTrigger works out one yaw from its own position and gives it to its
 * lookers; MakeChildEvent attaches and detaches the other object.
 */
#include "scene_utils/trigger_relays.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/colliders.h"

using namespace engine;

namespace {

// The turn about the vertical axis that looks along `d`.
Quaternion YawTowards(const Vector3& d) {
    Quaternion r = LookRotation(d);
    // Dropping x and z leaves only the turn about the vertical axis, but the rest is no longer of
    // unit length. With y and w both 0.6 the length is about 0.849, and dividing gives 0.707 each,
    // a turn of 90 degrees.
    r.x = 0;
    r.z = 0;
    const float length = std::sqrt(r.y * r.y + r.w * r.w);
    // With y and w both near zero there is no yaw to keep, and the division below would blow up.
    if (length < 1e-6f) return IdentityRotation();
    return Quaternion(r.w / length, 0, r.y / length, 0);
}

}  // namespace

void LookAtTrigger::OnTriggerEnter(Collider& other) {
    for (const std::string& tag : TriggerTags) {
        // The exit handler has no such test for lookers, so an exit can fire where the entry fired
        // nothing.
        if (!other.gameObject().CompareTag(tag) || Looker.empty()) continue;
        TurnLookersTowards(other.transform());
        OnTriggerEnterEvent.Invoke();
    }
}

void LookAtTrigger::OnTriggerExit(Collider& other) {
    for (const std::string& tag : TriggerTags)
        if (other.gameObject().CompareTag(tag)) OnTriggerExitEvent.Invoke();
}

void LookAtTrigger::TurnLookersTowards(const Transform& target) {
    // The direction starts at this trigger, not at each looker, so lookers standing apart still
    // get the same rotation.
    const Quaternion yaw = YawTowards(target.position() - transform().position());
    // Eased from this trigger's own rotation; at any frame time of a hundredth of a second or more it snaps.
    const Quaternion turned = Slerp(transform().rotation(), yaw, Time::deltaTime() * 100.0f);
    // Empty handles are passed over, so one missing looker does not stop the others from turning.
    for (const Handle<Transform>& looker : Looker)
        if (looker) looker->SetRotation(turned);
}

void LookAtTrigger::Bind(TypeBuilder<LookAtTrigger>& t) {
    t.field("TriggerTags", &LookAtTrigger::TriggerTags)
        .field("Looker", &LookAtTrigger::Looker)
        .field("OnTriggerEnterEvent", &LookAtTrigger::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &LookAtTrigger::OnTriggerExitEvent);
}

void MakeChildEvent::OnTriggerEnter(Collider& other) {
    for (const std::string& tag : TriggerTags) {
        if (!other.gameObject().CompareTag(tag)) continue;
        other.transform().SetParent(&transform(), true);
        OnTriggerEnterEvent.Invoke();
    }
}

void MakeChildEvent::OnTriggerExit(Collider& other) {
    for (const std::string& tag : TriggerTags) {
        if (!other.gameObject().CompareTag(tag)) continue;
        // Leaving ends with no parent at all; the parent held before entering is not remembered.
        other.transform().SetParent(nullptr, true);
        OnTriggerExitEvent.Invoke();
    }
}

void MakeChildEvent::Bind(TypeBuilder<MakeChildEvent>& t) {
    t.field("TriggerTags", &MakeChildEvent::TriggerTags)
        .field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent);
}
