/*
 * Adjusts both arms of an animated character towards their effectors. SolvePose finds the animator
 * and runs SolveHand for each side, which bends the arm first and sets the hand's rotation last.
 * Without an animator, or with an arm bone missing, the pose is left alone.
 */
#include "platform/ik/biped_ik.h"

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ik/limb_solver.h"
#include "platform/math/mathf.h"

namespace engine {

void BipedIK::SolvePose() {
    // The lookup is repeated only while the handle is empty.
    if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>();
    const Animator* animator = animator_.get();
    if (!animator) return;
    SolveHand(leftHand, true, animator->transform());
    SolveHand(rightHand, false, animator->transform());
}

void BipedIK::SolveHand(const IKEffector& effector, bool left, const Transform& root) {
    const Transform* target = effector.target.get();
    const float positionWeight = Clamp01(effector.positionWeight), rotationWeight = Clamp01(effector.rotationWeight);
    if (!target || (positionWeight <= 0 && rotationWeight <= 0)) return;
    // Relies on SolvePose having checked animator_ before the call.
    const Animator& animator = *animator_;
    Transform* upper = animator.GetBoneTransform(left ? HumanBodyBones::LeftUpperArm : HumanBodyBones::RightUpperArm);
    Transform* lower = animator.GetBoneTransform(left ? HumanBodyBones::LeftLowerArm : HumanBodyBones::RightLowerArm);
    Transform* hand = animator.GetBoneTransform(left ? HumanBodyBones::LeftHand : HumanBodyBones::RightHand);
    if (!upper || !lower || !hand) return;

    // Taken before the arm is solved, so the blend at the end starts from the animated rotation,
    // and a rotation weight of 0 restores it.
    const Quaternion animatedRotation = hand->rotation();
    if (positionWeight > 0) {
        Vector3 pole;
        if (const Transform* goal = effector.bendGoal.get()) {
            pole = goal->position();
        } else {
            // Mirrors x for the left arm: the default pole (0.5, -1, -0.6) becomes (-0.5, -1,
            // -0.6). It is then turned by the root's rotation and added to the upper arm's
            // position.
            const Vector3 local(left ? -elbowPole.x : elbowPole.x, elbowPole.y, elbowPole.z);
            pole = upper->position() + root.rotation() * local;
        }
        // The weight moves the goal, not the result: at 0.5 the arm reaches for the midpoint
        // between the animated hand and the target. The weight is already clamped, so the goal
        // cannot overshoot.
        SolveLimb(*upper, *lower, *hand, LerpUnclamped(hand->position(), target->position(), positionWeight), pole);
    }
    hand->SetRotation(Slerp(animatedRotation, target->rotation(), rotationWeight));
}

void IKEffector::Bind(TypeBuilder<IKEffector>& t) {
    t.field("target", &IKEffector::target)
        .field("positionWeight", &IKEffector::positionWeight)
        .field("rotationWeight", &IKEffector::rotationWeight)
        .field("bendGoal", &IKEffector::bendGoal);
}

void BipedIK::Bind(TypeBuilder<BipedIK>& t) {
    t.field("leftHand", &BipedIK::leftHand)
        .field("rightHand", &BipedIK::rightHand)
        .field("elbowPole", &BipedIK::elbowPole);
}

}  // namespace engine
