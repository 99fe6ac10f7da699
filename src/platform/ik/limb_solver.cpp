#include "platform/ik/limb_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {

// `v` without its part along the unit vector `axis`.
Vector3 Across(const Vector3& v, const Vector3& axis) { return v - axis * glm::dot(v, axis); }

void Aim(Transform& bone, const Vector3& from, const Vector3& to) {
    if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return;
    bone.SetRotation(glm::normalize(FromToRotation(from, to) * bone.rotation()));
}

}  // namespace

void SolveLimb(Transform& upper, Transform& lower, Transform& end, const Vector3& target, const Vector3& pole) {
    const Vector3 a = upper.position(), b = lower.position(), c = end.position();
    const float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
    if (upperLength < 1e-5f || lowerLength < 1e-5f) return;
    const Vector3 toTarget = target - a;
    if (glm::length(toTarget) < 1e-5f) return;
    const Vector3 reach = glm::normalize(toTarget);
    const float distance = std::clamp(glm::length(toTarget), std::abs(upperLength - lowerLength) + 1e-4f,
                                      upperLength + lowerLength);

    // The bend plane holds the reach and the pole; without a usable pole, the limb's present bend.
    Vector3 bend = Across(pole - a, reach);
    if (glm::length(bend) < 1e-5f) bend = Across(b - a, reach);
    if (glm::length(bend) < 1e-5f) bend = Across(Vector3(0, -1, 0), reach);
    if (glm::length(bend) < 1e-5f) bend = Across(Vector3(0, 0, -1), reach);
    bend = glm::normalize(bend);

    // Law of cosines: the angle at the upper joint between the reach and the upper bone.
    const float cosUpper = std::clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                                          (2 * upperLength * distance), -1.0f, 1.0f);
    const Vector3 joint = a + upperLength * (reach * cosUpper + bend * std::sqrt(1 - cosUpper * cosUpper));

    const Quaternion endRotation = end.rotation();
    Aim(upper, b - a, joint - a);
    const Vector3 jointNow = lower.position();
    Aim(lower, end.position() - jointNow, a + reach * distance - jointNow);
    end.SetRotation(endRotation);
}

}  // namespace engine
