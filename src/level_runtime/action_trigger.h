#pragma once
// One scripted action of a character: the animation state to play, an
// optional place to bring the character to (held there, or glided to), a
// hand set-up to switch on, and events at its start and end.

#include <string>

#include "level_runtime/update_optimizer.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Transform;
}

namespace Orv {

class AnimationEventTriggers;
class HumanoidBehavior;
class StateIK;

class ActionTrigger : public engine::Component, public IUpdateOptimizer {
public:
    bool IsPlayer = false;
    std::string ActionToPerform = "None";
    engine::Handle<HumanoidBehavior> Behavior;
    // Handed to the character for this action: where its clips' named events go.
    engine::Handle<AnimationEventTriggers> AnimationEvents;
    engine::Handle<engine::Transform> TeleportPosition;
    bool Lerp = false;
    float LerpSpeed = 2;
    engine::Handle<StateIK> Ik;
    engine::EventList OnActionStart;
    engine::EventList OnActionStop;

    void SetAction();
    void StopAction();
    bool positionSet() const { return PositionSet; }

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    static void Bind(engine::TypeBuilder<ActionTrigger>& t);

protected:
    void OnDisable() override;

private:
    float PositionSetTimer = 0.5f;
    float PositionLerpTimer = 2;
    bool PositionSet = false;
    float timer = 0;
    bool ticking = false;
};

}  // namespace Orv
