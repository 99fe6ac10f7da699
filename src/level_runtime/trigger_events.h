#pragma once
// On an object with a trigger volume: fires authored events when an object
// with one of the listed tags enters or leaves it, and the conditional
// components wired to it. Leaving also hides the button of a
// ButtonEventsAssign on the same object (the HUD action button goes away).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class ConditionalTriggerEvents;

namespace Orv {

class TriggerEvents : public engine::Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;
    engine::Handle<ConditionalTriggerEvents> OnEnterConditionalEvents;
    engine::Handle<ConditionalTriggerEvents> OnExitConditionalEvents;

    void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events);
    void AddOnExitConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveOnEnterConditionalEvent();
    void RemoveOnExitConditionalEvent();

    static void Bind(engine::TypeBuilder<TriggerEvents>& t);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Once per listed tag the other object carries.
    template <class Fire>
    void ForEachMatchingTag(const engine::Collider& other, Fire fire);
};

}  // namespace Orv
