#include "interactions/follow_targets.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

using namespace engine;

void FollowTargets::Update() {
    if (!canMove) return;
    // An empty list or a destroyed target leaves the tool where it is.
    if (counter < 0 || counter >= static_cast<int>(screwTargets.size())) return;
    const Object* goal = screwTargets[static_cast<std::size_t>(counter)].get();
    if (!goal) return;
    transform().SetPosition(Lerp(transform().position(), goal->transform().position(), speed * Time::deltaTime()));
}

bool FollowTargets::Advance() {
    counter += 1;
    if (counter < static_cast<int>(screwTargets.size())) return true;
    canMove = false;
    taskCompletedEvent.Invoke();
    counter = 0;
    return false;
}

void FollowTargets::TargetCounter() { Advance(); }

void FollowTargets::TargetCounter(Component* buttonAssigner) {
    if (!Advance() || !buttonAssigner) return;
    const TypeInfo* type = buttonAssigner->type();
    const OperationInfo* assign = type ? type->FindOperation("AssignEvents", ArgKind::None) : nullptr;
    if (!assign) {
        Debug::LogError("FollowTargets on " + gameObject().Path() + ": " + buttonAssigner->TypeName() +
                        " has no AssignEvents");
        return;
    }
    assign->Call(*buttonAssigner, Argument{});
}

void FollowTargets::Bind(TypeBuilder<FollowTargets>& t) {
    t.field("screwTargets", &FollowTargets::screwTargets)
        .field("counter", &FollowTargets::counter)
        .field("canMove", &FollowTargets::canMove)
        .field("speed", &FollowTargets::speed)
        .field("taskCompletedEvent", &FollowTargets::taskCompletedEvent)
        .op("TargetCounter", static_cast<void (FollowTargets::*)()>(&FollowTargets::TargetCounter))
        .op<Component*>("TargetCounter", &FollowTargets::TargetCounter)
        .op<bool>("CanMoveStatus", &FollowTargets::CanMoveStatus);
}
