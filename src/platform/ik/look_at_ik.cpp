/*
 * Turns a character's upper body towards a target in two stages. It first works out one goal
 * direction for the head, limited by angle and then by weight, and then walks from spine to head,
 * turning each bone by part of the gap still left between the head's facing and that goal.
 */
#include "platform/ik/look_at_ik.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {

const Quaternion kIdentity(1, 0, 0, 0);

Vector3 Facing(const Transform& head) { return head.rotation() * Vector3(0, 0, 1); }

// `from` turned towards `to` by at most `degrees`.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float degrees) {
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)));
    // Also keeps the division below away from a zero angle.
    if (angle < 1e-4f) return to;
    return Slerp(kIdentity, FromToRotation(from, to), std::min(1.0f, degrees / angle)) * from;
}

}  // namespace

void LookAtIK::SolvePose() {
    const float w = Clamp01(weight);
    if (!target || w <= 0) return;
    if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>();
    const Animator* animator = animator_.get();
    if (!animator) return;
    Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
    if (!head) return;
    const Vector3 toTarget = target->position() - head->position();
    if (glm::length(toTarget) < 1e-5f) return;

    const Vector3 facing = Facing(*head);
    const Vector3 clamped = TurnTowards(facing, glm::normalize(toTarget), std::max(0.0f, maxAngle));
    // The limit applies before the weight: a target 90 degrees off with maxAngle 70 and weight 0.5
    // gives a 35 degree turn, not 45.
    const Vector3 goal = glm::normalize(Slerp(kIdentity, FromToRotation(facing, clamped), w) * facing);

    // Each bone takes its share of what is left; the head, last, closes the rest.
    const float body = Clamp01(bodyWeight);
    const struct {
        HumanBodyBones bone;
        float share;
    } chain[] = {{HumanBodyBones::Spine, body * 0.4f}, {HumanBodyBones::Chest, body * 0.6f},
                 {HumanBodyBones::Neck, (1 - body) * 0.3f}, {HumanBodyBones::Head, (1 - body) * 0.7f}};
    float left = 1;
    for (const auto& link : chain) {
        Transform* bone = animator->GetBoneTransform(link.bone);
        // A missing bone leaves its share in left, so later bones make up for it.
        if (!bone || left <= 1e-6f) continue;
        // With body 0.3 the shares are 0.12, 0.18, 0.21 and 0.49, so the parts are 0.12, 0.18/0.88
        // = 0.20, 0.21/0.70 = 0.30 and 1.
        const float part = link.bone == HumanBodyBones::Head ? 1 : link.share / left;
        left -= link.share;
        const Quaternion turn = Slerp(kIdentity, FromToRotation(Facing(*head), goal), part);
        bone->SetRotation(glm::normalize(turn * bone->rotation()));
    }
}

void LookAtIK::Bind(TypeBuilder<LookAtIK>& t) {
    t.field("target", &LookAtIK::target)
        .field("weight", &LookAtIK::weight)
        .field("maxAngle", &LookAtIK::maxAngle)
        .field("bodyWeight", &LookAtIK::bodyWeight);
}

}  // namespace engine
