#pragma once
// The look-at solver: after animation, turns the spine, neck and head so the
// head faces `target`, by `weight` (0..1). The turn is shared out over the
// bones (the head takes most) and clamped to `maxAngle` from the animated
// facing, so a target behind the character gets a glance over the shoulder,
// not a broken neck. Bones face +Z in their rest pose.

#include "platform/animation/animation_system.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {

class Animator;

class LookAtIK : public PoseSolverComponent {
public:
    Handle<Transform> target;
    float weight = 0;
    float maxAngle = 70;     // degrees from the animated facing
    float bodyWeight = 0.3f; // share of the turn the spine and chest take

    void SolvePose() override;
    int SolveOrder() const override { return kHead; }

    static void Bind(TypeBuilder<LookAtIK>& t);

private:
    Handle<Animator> animator_;
};

}  // namespace engine
