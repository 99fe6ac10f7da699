/*
 * Both behaviours write fixed values from their fields to the animator and do not read the
 * parameter back. m_AnimatorSetBool writes on all three callbacks, while m_AnimatorExitBool only
 * clears its parameter when the state ends.
 */
#include "characters/animator_bool_behaviours.h"

#include "platform/core/type_builder.h"

using namespace engine;

void m_AnimatorSetBool::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool(BoolString, BoolEnterValue);
}

// This overwrites the entry value at the first update: BoolEnterValue true with BoolUpdate false
// gives only a short pulse. A value set by other code during the state is replaced in the same
// way.
void m_AnimatorSetBool::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool(BoolString, BoolExitValue);
}

void m_AnimatorSetBool::Bind(TypeBuilder<m_AnimatorSetBool>& t) {
    t.field("BoolString", &m_AnimatorSetBool::BoolString)
        .field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue)
        .field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate)
        .field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue);
}

void m_AnimatorExitBool::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool(BoolString, false);
}

void m_AnimatorExitBool::Bind(TypeBuilder<m_AnimatorExitBool>& t) { t.field("BoolString", &m_AnimatorExitBool::BoolString); }
