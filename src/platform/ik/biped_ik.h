#pragma once
// The full-body biped hand solver: after the animators have posed a
// character, each hand effector pulls its hand towards its target (two-bone
// arm IK with the elbow bent towards a pole) by its position weight, and
// turns the hand to the target's rotation by its rotation weight.
//
// It sits on the character's animator object or an object under it and finds
// the humanoid bones through that animator. Weights are 0..1; an effector
// without a target or with both weights 0 leaves its arm as animated.

#include "platform/animation/animation_system.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Animator;

class IKEffector {
public:
    Handle<Transform> target;
    float positionWeight = 0;
    float rotationWeight = 0;
    // Where the elbow points; when empty, below and behind the shoulder in the character's frame.
    Handle<Transform> bendGoal;

    static void Bind(TypeBuilder<IKEffector>& t);
};

class BipedIK : public PoseSolverComponent {
public:
    IKEffector leftHand;
    IKEffector rightHand;
    // The elbows' default pole, in the character's frame, per unit of arm (x mirrored for the left arm).
    Vector3 elbowPole{0.5f, -1, -0.6f};

    void SolvePose() override;
    int SolveOrder() const override { return kLimbs; }

    static void Bind(TypeBuilder<BipedIK>& t);

private:
    void SolveHand(const IKEffector& effector, bool left, const Transform& root);

    Handle<Animator> animator_;
};

}  // namespace engine
