/*
 * Starts a scripted action on a character and, when a place is given, brings the character there
 * over the following ticks. SetAction resets the placement state, hands the action to the behavior
 * and registers for ticks; TickUpdate moves the character until its time is up and then
 * unregisters. StopAction ends the action on the behavior and switches the hands off.
 */
#include "level_runtime/action_trigger.h"

#include "level_runtime/animation_event_triggers.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/humanoid_behavior.h"
#include "level_runtime/state_ik.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace Orv {

using namespace engine;

void ActionTrigger::SetAction() {
    PositionSet = false;
    timer = 0;
    // The player is looked up only while Behavior is empty, and the result is kept because
    // StopAction and TickUpdate use the same handle.
    if (IsPlayer && !Behavior)
        if (auto gm = GameManager::Instance(); gm && gm->Player)
            Behavior = gm->Player->gameObject().GetComponent<HumanoidBehavior>();
    HumanoidBehavior* behavior = Behavior.get();
    if (!behavior) return;  // a configuration fault: no character to act
    behavior->SetAction(ActionToPerform, this);
    if (AnimationEvents) behavior->SetAnimationTriggers(AnimationEvents);
    if (StateIK* ik = Ik.get()) ik->SetIk(true);
    if (TeleportPosition) AddUpdate();
    OnActionStart.Invoke();
}

void ActionTrigger::StopAction() {
    if (HumanoidBehavior* behavior = Behavior.get()) behavior->StopAction();
    if (StateIK* ik = Ik.get()) ik->SetIk(false);
    OnActionStop.Invoke();
}

void ActionTrigger::TickUpdate() {
    if (PositionSet) return;
    HumanoidBehavior* behavior = Behavior.get();
    const Transform* to = TeleportPosition.get();
    // The character or the place may go away during the placement, so both are checked again on
    // each tick.
    if (!behavior || !to) {
        RemoveUpdate();
        return;
    }
    Transform& character = behavior->transform();
    const float dt = Time::deltaTime();
    if (Lerp) {
        // Each tick covers a share of the distance that remains, so the glide slows as it nears
        // the place. With ticks of 0.02 s and speed 2 the share is 4 %, which leaves about 1.7 %
        // after the 2 seconds.
        character.SetPosition(engine::Lerp(character.position(), to->position(), dt * LerpSpeed));
        character.SetRotation(Slerp(character.rotation(), to->rotation(), dt * LerpSpeed));
    } else {
        // The pose is written again on each tick of the hold, replacing any movement made in
        // between.
        character.SetPositionAndRotation(to->position(), to->rotation());
    }
    timer += dt;
    if (timer >= (Lerp ? PositionLerpTimer : PositionSetTimer)) {
        PositionSet = true;
        RemoveUpdate();
    }
}

void ActionTrigger::AddUpdate() {
    // A second SetAction during a placement restarts the timer but must not register this object
    // twice.
    if (ticking) return;
    ticking = true;
    AddTick(*this);
}

void ActionTrigger::RemoveUpdate() {
    if (!ticking) return;
    ticking = false;
    RemoveTick(*this);
}

void ActionTrigger::OnDisable() { RemoveUpdate(); }

void ActionTrigger::Bind(TypeBuilder<ActionTrigger>& t) {
    t.field("IsPlayer", &ActionTrigger::IsPlayer)
        .field("ActionToPerform", &ActionTrigger::ActionToPerform)
        .field("Behavior", &ActionTrigger::Behavior)
        .field("AnimationEvents", &ActionTrigger::AnimationEvents)
        .field("TeleportPosition", &ActionTrigger::TeleportPosition)
        .field("Lerp", &ActionTrigger::Lerp)
        .field("LerpSpeed", &ActionTrigger::LerpSpeed)
        .field("Ik", &ActionTrigger::Ik)
        .field("OnActionStart", &ActionTrigger::OnActionStart)
        .field("OnActionStop", &ActionTrigger::OnActionStop)
        .op("SetAction", &ActionTrigger::SetAction)
        .op("StopAction", &ActionTrigger::StopAction);
}

}  // namespace Orv
