#pragma once
// A hand poser: sits on a hand bone and, after animation, turns the bones
// under it (the fingers) to the local rotations of the same-named bones under
// a pose root, blended by `weight`. Enabling and disabling the component
// switches it; without a pose root it leaves the fingers as animated.

#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {

class HandPoser : public PoseSolverComponent {
public:
    Handle<Transform> poseRoot;
    float weight = 1;

    void SolvePose() override;
    int SolveOrder() const override { return kFingers; }

    static void Bind(TypeBuilder<HandPoser>& t);

private:
    struct Pair {
        Handle<Transform> bone, pose;
    };
    // Matches the bones under this object with those under the pose root, by name, level by level.
    void Match(const Transform& bones, const Transform& poses);

    std::vector<Pair> pairs_;
    const Transform* matchedRoot_ = nullptr;
};

}  // namespace engine
