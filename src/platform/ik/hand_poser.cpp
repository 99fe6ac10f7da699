/*
 * Copies a pose onto the bones under this object by pairing the two hierarchies by name once per
 * pose root, then blending each paired bone's local rotation every time the solver runs.
 */
#include "platform/ik/hand_poser.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace engine {

void HandPoser::Match(const Transform& bones, const Transform& poses) {
    for (std::size_t i = 0; i < bones.childCount(); ++i) {
        Transform& bone = bones.GetChild(i);
        for (std::size_t j = 0; j < poses.childCount(); ++j) {
            Transform& pose = poses.GetChild(j);
            // The first pose child with the same name wins; a bone without one is skipped along
            // with everything below it.
            if (pose.gameObject().name() != bone.gameObject().name()) continue;
            pairs_.push_back({&bone, &pose});
            Match(bone, pose);
            break;
        }
    }
}

void HandPoser::SolvePose() {
    const Transform* root = poseRoot.get();
    // Pairs are rebuilt only when the root pointer changes.
    if (root != matchedRoot_) {
        pairs_.clear();
        matchedRoot_ = root;
        if (root) Match(transform(), *root);
    }
    const float w = Clamp01(weight);
    if (!root || w <= 0) return;
    for (const Pair& p : pairs_)
        if (Transform* bone = p.bone.get(); bone && p.pose)
            bone->SetLocalRotation(Slerp(bone->localRotation(), p.pose->localRotation(), w));
}

void HandPoser::Bind(TypeBuilder<HandPoser>& t) {
    t.field("poseRoot", &HandPoser::poseRoot).field("weight", &HandPoser::weight);
}

}  // namespace engine
