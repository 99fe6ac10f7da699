/*
 * Fits a posed character's legs to the ground with one downward ray per foot and two-bone inverse
 * kinematics. SolvePose measures the ground under both feet with Probe, lowers the hips by a
 * smoothed amount, then calls SolveTwoBone for each leg that found ground and tilts the foot to
 * the slope. The hip offset is the only part of the solution carried from one frame to the next.
 * It is added to the hips as they stand, so the animator must have written a fresh pose before
 * each call, or the drops would add up.
 */
#include "platform/animation/ground_contact_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/layer_mask_field.h"
#include "platform/physics/physics.h"

namespace engine {

namespace {

// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN, so
// it is clamped.
float SafeAngle(const Vector3& a, const Vector3& b) {
    return std::acos(std::clamp(glm::dot(Normalized(a), Normalized(b)), -1.0f, 1.0f));
}

Quaternion AboutAxis(float radians, const Vector3& axis) { return glm::angleAxis(radians, axis); }

}  // namespace

void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                  const Vector3& bendAxisHint) {
    const Vector3 a = upper.position(), b = lower.position(), c = end.position();
    const float lab = glm::length(b - a), lcb = glm::length(c - b);
    // A bone of almost no length has no direction and would bring a division by nearly zero below.
    if (lab < 1e-5f || lcb < 1e-5f) return;
    // Keeps the reach just short of a fully straight limb and above zero. With two bones of 0.5
    // and a target 2 away, the limb is solved for 0.9999 and points at the target without touching
    // it.
    const float lat = std::clamp(glm::length(target - a), 1e-4f, lab + lcb - 1e-4f);
    // Turning the upper bones carries the end bone along, so its rotation is saved here and put
    // back last.
    const Quaternion endRotation = end.rotation();

    // Bend the knee to the length that reaches, then swing the whole limb onto the target.
    const float abc0 = SafeAngle(c - a, b - a), bac0 = SafeAngle(a - b, c - b);
    // The law of cosines gives the wanted angles at the upper and middle joints. With both bones
    // 0.5 and a reach of 0.7071 they are 45 and 90 degrees. Only the difference from the present
    // angles is applied.
    const float abc1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
    const float bac1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));
    Vector3 axis = glm::cross(c - a, b - a);
    // A straight limb has no bend plane and its cross product vanishes, so the hint supplies the
    // axis.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Normalized(bendAxisHint);
    if (glm::length(axis) < 0.5f) return;
    lower.SetRotation(glm::normalize(AboutAxis(bac1 - bac0, axis) * lower.rotation()));
    upper.SetRotation(glm::normalize(AboutAxis(abc1 - abc0, axis) * upper.rotation()));

    // The bend fixed only the distance, so the end position is read again before working out the
    // swing towards the target.
    const Vector3 reached = end.position() - a, wanted = target - a;
    const Vector3 swingAxis = glm::cross(reached, wanted);
    if (glm::length(swingAxis) > 1e-7f)
        upper.SetRotation(glm::normalize(AboutAxis(SafeAngle(reached, wanted), glm::normalize(swingAxis)) * upper.rotation()));
    end.SetRotation(endRotation);
}

GroundContactSolver::FootTarget GroundContactSolver::Probe(const Transform& foot, float level) const {
    FootTarget t;
    const Vector3 p = foot.position();
    const Ray down{Vector3(p.x, level + maxStep, p.z), Vector3(0, -1, 0)};
    const auto hit = Physics::Raycast(down, 2 * maxStep, layers, QueryTriggerInteraction::Ignore);
    if (!hit) return t;
    t.hit = true;
    t.offset = std::clamp(hit->point.y - level, -maxStep, maxStep);
    t.normal = hit->normal;
    t.position = p + Vector3(0, t.offset, 0);
    return t;
}

void GroundContactSolver::SolvePose() {
    if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>();
    Animator* animator = animator_.get();
    if (!animator) return;
    const auto bone = [&](HumanBodyBones b) { return animator->GetBoneTransform(b); };
    Transform* hips = bone(HumanBodyBones::Hips);
    Transform* legs[2][3] = {
        {bone(HumanBodyBones::LeftUpperLeg), bone(HumanBodyBones::LeftLowerLeg), bone(HumanBodyBones::LeftFoot)},
        {bone(HumanBodyBones::RightUpperLeg), bone(HumanBodyBones::RightLowerLeg), bone(HumanBodyBones::RightFoot)}};
    if (!hips) return;
    for (auto& leg : legs)
        if (!leg[0] || !leg[1] || !leg[2]) return;

    const float w = Clamp01(weight);
    const Transform& root = animator->transform();
    const float level = root.position().y;
    // Both feet are probed before the hips move, because the targets build on the animated foot
    // positions and lowering the hips would shift them.
    const FootTarget feet[2] = {Probe(*legs[0][2], level), Probe(*legs[1][2], level)};

    // The hips drop with the lower foot (never rise: the legs cannot grow).
    float drop = 0;
    for (const FootTarget& f : feet)
        if (f.hit) drop = std::min(drop, f.offset);
    const float dt = Time::deltaTime();
    // Exponential smoothing closes the same share of the gap per second at any frame rate. With a
    // speed of 8 and a frame of 1/60 s it covers about 12 percent of what is left. When neither
    // foot needs a drop, the hips ease back to 0.
    pelvisOffset_ = LerpUnclamped(pelvisOffset_, drop, Clamp01(1 - std::exp(-pelvisSpeed * dt)));
    hips->SetPosition(hips->position() + Vector3(0, pelvisOffset_ * w, 0));

    for (int i = 0; i < 2; ++i) {
        if (!feet[i].hit || w <= 0) continue;
        Transform& foot = *legs[i][2];
        const Vector3 target = LerpUnclamped(foot.position(), feet[i].position, w);
        SolveTwoBone(*legs[i][0], *legs[i][1], foot, target, -root.right());
        // SolveTwoBone has restored the animated foot rotation, so the tilt goes on top of it. The
        // blend starts from the identity quaternion, so a weight of 0.5 gives half the slope.
        if (alignFeet)
            foot.SetRotation(glm::normalize(Slerp(Quaternion(1, 0, 0, 0), FromToRotation(Vector3(0, 1, 0), feet[i].normal), w) *
                                            foot.rotation()));
    }
}

void GroundContactSolver::Bind(TypeBuilder<GroundContactSolver>& t) {
    t.field("weight", &GroundContactSolver::weight)
        .field("layers", &GroundContactSolver::layers)
        .field("maxStep", &GroundContactSolver::maxStep)
        .field("pelvisSpeed", &GroundContactSolver::pelvisSpeed)
        .field("alignFeet", &GroundContactSolver::alignFeet);
}

}  // namespace engine
