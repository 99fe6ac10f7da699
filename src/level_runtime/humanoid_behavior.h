#pragma once
// The character side of scripted actions: plays an action's animation state
// on the character's animator, remembers the character's resting action, and
// forwards the animation clips' named events to the dispatcher the last
// action handed over.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Orv {

class ActionTrigger;
class AnimationEventTriggers;

class HumanoidBehavior : public engine::Component {
public:
    std::string CharacterName;
    engine::Handle<ActionTrigger> DefaultAction;
    std::string ActionPerforming;

    engine::Handle<ActionTrigger> CurrentTrigger() const { return currentTrigger; }
    // Where the character's animation events go; set by the actions it plays.
    engine::Handle<AnimationEventTriggers> AnimationTriggers() const { return animationTriggers; }
    void SetAnimationTriggers(engine::Handle<AnimationEventTriggers> triggers) { animationTriggers = triggers; }

    void Init();
    void SetDefaultState();
    virtual void SetAction(const std::string& action, ActionTrigger* trigger);
    void StopAction();
    void ActionEvents(const std::string& str);
    // Turns the character towards `t` about the vertical axis; meant to be called every frame.
    void LookAt(const engine::Transform* t, float timer);

    static void Bind(engine::TypeBuilder<HumanoidBehavior>& t);

protected:
    void Start() override;

    engine::Handle<engine::Animator> m_Animator;

private:
    engine::Handle<ActionTrigger> currentTrigger;
    engine::Handle<AnimationEventTriggers> animationTriggers;
};

}  // namespace Orv
