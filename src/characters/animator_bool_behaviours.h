#pragma once
// State behaviours that drive a bool parameter of the animator playing the
// state: set on entry, on every update and on exit, or cleared on exit.

#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/registry.h"

class m_AnimatorSetBool : public engine::StateMachineBehaviour {
public:
    std::string BoolString = "StickToGround";
    bool BoolEnterValue = false;
    bool BoolUpdate = false;
    bool BoolExitValue = false;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;

    static void Bind(engine::TypeBuilder<m_AnimatorSetBool>& t);
};

class m_AnimatorExitBool : public engine::StateMachineBehaviour {
public:
    std::string BoolString;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;

    static void Bind(engine::TypeBuilder<m_AnimatorExitBool>& t);
};
