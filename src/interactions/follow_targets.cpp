/*
 * Update eases the tool towards the target at counter, and only the TargetCounter calls move
 * counter on; arriving does not.
 */
#include "interactions/follow_targets.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "scene_utils/button_events.h"

using namespace engine;

void FollowTargets::Update() {
    if (!canMove) return;
    // An empty list or a destroyed target leaves the tool where it is.
    if (counter < 0 || counter >= static_cast<int>(screwTargets.size())) return;
    const Object* goal = screwTargets[static_cast<std::size_t>(counter)].get();
    if (!goal) return;
    // Covers a share of what remains: speed 2 and a frame of 0.02 s give 4%.
    transform().SetPosition(Lerp(transform().position(), goal->transform().position(), speed * Time::deltaTime()));
}

// With three targets, the call that takes counter from 2 to 3 completes the round; an empty list
// completes at once.
bool FollowTargets::Advance() {
    counter += 1;
    if (counter < static_cast<int>(screwTargets.size())) return true;
    // Stopped before the event, so a handler can allow movement again for another round.
    canMove = false;
    taskCompletedEvent.Invoke();
    // Reset after the event, so handlers still see the past-the-end value.
    counter = 0;
    return false;
}

void FollowTargets::TargetCounter() { Advance(); }

void FollowTargets::TargetCounter(Orv::ButtonEventsAssign* buttonAssigner) {
    // Advance comes first, so a null assigner still moves the tool on.
    if (Advance() && buttonAssigner) buttonAssigner->AssignEvents();
}

// Both overloads share one name; the cast selects the one without an argument.
void FollowTargets::Bind(TypeBuilder<FollowTargets>& t) {
    t.field("screwTargets", &FollowTargets::screwTargets)
        .field("counter", &FollowTargets::counter)
        .field("canMove", &FollowTargets::canMove)
        .field("speed", &FollowTargets::speed)
        .field("taskCompletedEvent", &FollowTargets::taskCompletedEvent)
        .op("TargetCounter", static_cast<void (FollowTargets::*)()>(&FollowTargets::TargetCounter))
        .op<Orv::ButtonEventsAssign*>("TargetCounter", &FollowTargets::TargetCounter)
        .op<bool>("CanMoveStatus", &FollowTargets::CanMoveStatus);
}
