#pragma once
// The ground-contact solver: after the animator has posed a character, each
// foot casts a ray down to the ground under it and its leg bends (two-bone
// inverse kinematics) so the foot meets that ground, keeping the lift the
// animation gave it; the hips come down by the drop of the lower foot so it
// can reach. Feet so meet stairs and slopes the character stands across.
//
// It sits on an object under the character's animator (or on the animator's
// object) and finds the humanoid bones through that animator. `weight` blends
// from the animated pose (0) to the solved one (1).

#include "platform/animation/animation_system.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/physics/layer_mask.h"

namespace engine {

class Animator;

class GroundContactSolver : public PoseSolverComponent {
public:
    float weight = 1;
    LayerMask layers = LayerMask::DefaultRaycastLayers();
    float maxStep = 0.4f;       // how far a foot reaches up or down from the character's level
    float pelvisSpeed = 8;      // how fast the hips follow (exponential smoothing per second)
    bool alignFeet = true;      // turn the feet to the ground's slope

    void SolvePose() override;
    float pelvisOffset() const { return pelvisOffset_; }

    static void Bind(TypeBuilder<GroundContactSolver>& t);

private:
    struct FootTarget {
        Vector3 position{0, 0, 0};
        Vector3 normal{0, 1, 0};
        float offset = 0;  // ground under the foot minus the character's level
        bool hit = false;
    };
    FootTarget Probe(const Transform& foot, float level) const;

    Handle<Animator> animator_;
    float pelvisOffset_ = 0;
};

// Bends upper-lower-end so that `end` reaches `target` (as near as the bone
// lengths allow); `bendAxisHint` is used when the limb is straight.
void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                  const Vector3& bendAxisHint);

}  // namespace engine
