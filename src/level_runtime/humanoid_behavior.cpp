/*
 * Plays scripted actions on a character by cross-fading its animator to the state named after the
 * action and raising the "Action" bool. Start runs Init, which caches the animator and then lets
 * the default action set itself. Animation events come in through ActionEvents and go to whichever
 * dispatcher is currently set, or nowhere when there is none.
 */
#include "level_runtime/humanoid_behavior.h"

#include "level_runtime/action_trigger.h"
#include "level_runtime/animation_event_triggers.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace Orv {

using namespace engine;

namespace {
constexpr float kActionFade = 0.1f;
}

void HumanoidBehavior::Start() { Init(); }

void HumanoidBehavior::Init() {
    m_Animator = gameObject().GetComponent<Animator>();
    SetDefaultState();
}

void HumanoidBehavior::SetDefaultState() {
    if (ActionTrigger* action = DefaultAction.get()) action->SetAction();
}

void HumanoidBehavior::SetAction(const std::string& action, ActionTrigger* trigger) {
    ActionPerforming = action;
    currentTrigger = trigger;
    // An action can arrive before Init has cached the animator, so it is looked up here as well.
    // The name and trigger above are recorded even if no animator is found.
    if (!m_Animator) m_Animator = gameObject().GetComponent<Animator>();
    if (Animator* animator = m_Animator.get()) {
        animator->CrossFade(action, kActionFade);
        animator->SetBool("Action", true);
    }
}

// Leaves ActionPerforming and the current trigger untouched, so afterwards they still describe the
// last action and do not show that one is running.
void HumanoidBehavior::StopAction() {
    if (Animator* animator = m_Animator.get()) {
        animator->SetBool("Action", false);
        animator->CrossFade("None", kActionFade);
    }
}

void HumanoidBehavior::ActionEvents(const std::string& str) {
    if (AnimationEventTriggers* triggers = animationTriggers.get()) triggers->EventTrigger(str);
}

void HumanoidBehavior::LookAt(const Transform* t, float timer) {
    if (!t) return;
    Quaternion look = LookRotation(t->position() - transform().position());
    look.x = 0;  // a turn about the vertical only, left as it is (not re-normalised)
    look.z = 0;
    // `timer` acts as a speed, not a duration: with 5 and a frame of 0.02 s, this frame covers a
    // tenth of the remaining turn.
    transform().SetRotation(Slerp(transform().rotation(), look, Time::deltaTime() * timer));
}

void HumanoidBehavior::Bind(TypeBuilder<HumanoidBehavior>& t) {
    t.field("CharacterName", &HumanoidBehavior::CharacterName)
        .field("DefaultAction", &HumanoidBehavior::DefaultAction)
        .field("ActionPerforming", &HumanoidBehavior::ActionPerforming)
        .op("Init", &HumanoidBehavior::Init)
        .op("SetDefaultState", &HumanoidBehavior::SetDefaultState)
        .op("StopAction", &HumanoidBehavior::StopAction)
        .op<const std::string&>("ActionEvents", &HumanoidBehavior::ActionEvents);
}

}  // namespace Orv
