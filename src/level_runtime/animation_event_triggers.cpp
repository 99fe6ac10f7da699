/*
 * Looks up an event name in an authored list and fires the matching event list, and separately
 * aligns an object with a given transform.
 */
#include "level_runtime/animation_event_triggers.h"

#include "level_runtime/orv_methods.h"
#include "platform/core/transform.h"

namespace Orv {

using namespace engine;

void AnimationEvents::Bind(TypeBuilder<AnimationEvents>& t) {
    t.field("EventCallBack", &AnimationEvents::EventCallBack).field("OnEventCallBack", &AnimationEvents::OnEventCallBack);
}

void AnimationEventTriggers::EventTrigger(const std::string& str) {
    for (const AnimationEvents& e : AnimationCallBacks) {
        // The match is exact, including case, and a name without an entry is ignored silently.
        if (e.EventCallBack != str) continue;
        e.OnEventCallBack.Invoke();
        return;
    }
}

void AnimationEventTriggers::Bind(TypeBuilder<AnimationEventTriggers>& t) {
    t.field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks)
        .op<const std::string&>("EventTrigger", &AnimationEventTriggers::EventTrigger);
}

void Align::AlignTransform(Transform* t) {
    // A null target leaves the object where it is.
    if (t) OrvMethods::Align(transform(), *t);
}

void Align::Bind(TypeBuilder<Align>& t) { t.op<Transform*>("AlignTransform", &Align::AlignTransform); }

}  // namespace Orv
