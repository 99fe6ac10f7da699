#pragma once
// A rigid body moves its object each physics step by its velocity, pulled by
// gravity unless told otherwise. The game needs motion and trigger contacts,
// not collisions: bodies pass through colliders, except that a body with a
// capsule collider stands on and slides along static ones (capsule_motion.h).
// A kinematic body is moved by code only; it still makes trigger contacts.

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity{0, 0, 0};         // world units per second
    Vector3 angularVelocity{0, 0, 0};  // radians per second about world axes
    float drag = 0;                    // share of the velocity lost per second (1 / (1 + drag * dt) a step)
    int constraints = kFreezeNone;
    float mass = 1;

    // A force for the next step (velocity gains force / mass per second).
    void AddForce(const Vector3& force) { force_ += force; }

    // One physics step of `seconds` under `gravity`.
    void Step(float seconds, const Vector3& gravity);

    static void Bind(TypeBuilder<Rigidbody>& t);

private:
    Vector3 force_{0, 0, 0};
};

}  // namespace engine
