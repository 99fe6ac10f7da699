#pragma once
// Glides a tool (a screwdriver) towards one target after another; the scene
// advances it with TargetCounter and hears taskCompletedEvent after the last.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace Orv {
class ButtonEventsAssign;
}

class FollowTargets : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> screwTargets;
    int counter = 0;
    bool canMove = true;
    float speed = 2;
    engine::EventList taskCompletedEvent;

    void TargetCounter();
    // While targets remain, asks the button assigner to show and wire its button.
    void TargetCounter(Orv::ButtonEventsAssign* buttonAssigner);
    void CanMoveStatus(bool status) { canMove = status; }

    static void Bind(engine::TypeBuilder<FollowTargets>& t);

protected:
    void Update() override;

private:
    // True when a target remains after the advance; otherwise completes.
    bool Advance();
};
