/*
 * Advances a body by one physics step: acceleration changes the velocity first, the new velocity
 * then moves the body, and the spin turns it last. Forces added since the previous step count for
 * one step only.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/capsule_motion.h"

namespace engine {

void Rigidbody::Step(float seconds, const Vector3& gravity) {
    const Vector3 force = force_;
    // Cleared before the early return, so forces on a kinematic body do not pile up and act all at
    // once when it is released.
    force_ = Vector3(0);
    if (isKinematic || seconds <= 0) return;
    if (useGravity) velocity += gravity * seconds;
    if (mass > 0) velocity += force / mass * seconds;
    if (drag > 0) velocity /= 1.0f + drag * seconds;
    for (int axis = 0; axis < 3; ++axis) {
        if (constraints & (kFreezePositionX << axis)) velocity[axis] = 0;
        if (constraints & (kFreezeRotationX << axis)) angularVelocity[axis] = 0;
    }
    Transform& t = transform();
    MoveBody(*this, velocity * seconds);
    const float speed = glm::length(angularVelocity);
    // Guards the division by speed. The turn multiplies from the left because its axis is in world
    // space.
    if (speed > 0)
        t.SetRotation(glm::normalize(glm::angleAxis(speed * seconds, angularVelocity / speed) * t.rotation()));
}

void Rigidbody::Bind(TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity)
        .field("drag", &Rigidbody::drag)
        .field("constraints", &Rigidbody::constraints)
        .field("mass", &Rigidbody::mass);
}

}  // namespace engine
