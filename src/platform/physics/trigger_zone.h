#pragma once
// Fires authored event lists when a collider enters or leaves the trigger on
// this object: how a scene notices that a part reached its slot. With a tag
// set, only colliders on objects with that tag count.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"

namespace engine {

class TriggerZone : public Component {
public:
    std::string tag;  // empty: any collider
    EventList onEnter;
    EventList onExit;

    static void Bind(TypeBuilder<TriggerZone>& t);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool Counts(const Collider& other) const;
};

}  // namespace engine
