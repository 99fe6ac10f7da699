/*
 * Switches an action's hand set-up on or off through SetIk, which passes the same status to the
 * follower, the effectors of the biped solver and the finger posers. Unless Manual is set,
 * enabling and disabling the component makes that call; otherwise the caller must. Each piece is
 * optional and is skipped when missing.
 */
#include "level_runtime/state_ik.h"

#include "level_runtime/game_manager.h"
#include "level_runtime/transform_position_lerp.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ik/biped_ik.h"
#include "platform/ik/hand_poser.h"

namespace Orv {

using namespace engine;

namespace {

void Drive(IKEffector& effector, Transform* target, float w, bool position, bool rotation) {
    // A hand without a target keeps its effector entirely as it was, weights included, so a
    // one-handed action does not disturb the other hand.
    if (!target) return;
    effector.target = target;
    // Only the chosen weights are written. With the default flags, switching on sets
    // positionWeight to 1 and leaves rotationWeight alone; switching off returns it to 0 but keeps
    // the target assigned.
    if (position) effector.positionWeight = w;
    if (rotation) effector.rotationWeight = w;
}

void Pose(HandPoser* poser, Transform* root, bool status) {
    if (!poser) return;
    poser->poseRoot = status ? root : nullptr;
    poser->SetEnabled(status);
}

}  // namespace

void StateIK::Awake() {
    // The world pose at this moment is what Reset later restores.
    DefaultPos = transform().position();
    DefaultRot = transform().rotation();
}

void StateIK::OnEnable() {
    if (!Manual) SetIk(true);
}

void StateIK::OnDisable() {
    if (!Manual) SetIk(false);
}

void StateIK::SetIk(bool status) {
    const float w = status ? 1.0f : 0.0f;
    if (!m_lerp) m_lerp = gameObject().GetComponent<TransformPositionLerp>();
    // A Body assigned beforehand is kept. Otherwise the player's solver is searched for on each
    // call until found, so a player that appears later is still picked up.
    if (IsPlayer && !Body)
        if (auto gm = GameManager::Instance(); gm && gm->Player)
            Body = gm->Player->gameObject().GetComponentInChildren<BipedIK>();
    if (TransformPositionLerp* lerp = m_lerp.get()) lerp->StartLerp(status);
    if (BipedIK* body = Body.get()) {
        Drive(body->leftHand, LeftHand.get(), w, EffectPostion, EffectRotation);
        Drive(body->rightHand, RightHand.get(), w, EffectPostion, EffectRotation);
    }
    Pose(RightHandPoser.get(), RightHandPoseTransfrom.get(), status);
    Pose(LeftHandPoser.get(), LeftHandPoseTransForm.get(), status);
}

void StateIK::Reset() {
    // Switching off first tells the follower to let go before the stored pose is written; in the
    // other order its reaction could disturb the restored pose.
    SetIk(false);
    transform().SetPositionAndRotation(DefaultPos, DefaultRot);
}

void StateIK::Bind(TypeBuilder<StateIK>& t) {
    t.field("Manual", &StateIK::Manual)
        .field("IsPlayer", &StateIK::IsPlayer)
        .field("Body", &StateIK::Body)
        .field("EffectPostion", &StateIK::EffectPostion)
        .field("EffectRotation", &StateIK::EffectRotation)
        .field("RightHand", &StateIK::RightHand)
        .field("LeftHand", &StateIK::LeftHand)
        .field("RightHandPoser", &StateIK::RightHandPoser)
        .field("LeftHandPoser", &StateIK::LeftHandPoser)
        .field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom)
        .field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm)
        .op<bool>("SetIk", &StateIK::SetIk)
        .op("Reset", &StateIK::Reset);
}

}  // namespace Orv
