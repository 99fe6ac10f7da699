#pragma once
// On an object with a trigger volume: fires authored events when an object
// with one of the listed tags enters or leaves it. The conditional-trigger
// components it may also notify are reached through their OnEvent operation.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace Orv {

class TriggerEvents : public engine::Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;
    engine::Handle<engine::Component> OnEnterConditionalEvents;
    engine::Handle<engine::Component> OnExitConditionalEvents;

    void AddOnEnterConditionalEvent(engine::Component* events) { OnEnterConditionalEvents = events; }
    void AddOnExitConditionalEvent(engine::Component* events) { OnExitConditionalEvents = events; }
    void RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents = nullptr; }
    void RemoveOnExitConditionalEvent() { OnExitConditionalEvents = nullptr; }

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
