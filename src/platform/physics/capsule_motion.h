#pragma once
// Solid motion for a capsule body: a rigid body with a (non-trigger) capsule
// collider on its object stands on and slides along static colliders
// (colliders without a rigid body of their own, or on a kinematic one)
// instead of passing through them. Other bodies still pass through.
//
// The step's travel is cut into moves no longer than half the capsule's
// radius, so a body cannot tunnel through a floor or wall at the physics
// step; after each move the capsule is pushed out of what it overlaps and its
// velocity into those surfaces is taken away. Frozen position axes are not
// pushed along.

#include <optional>

#include "platform/math/types.h"
#include "platform/physics/colliders.h"

namespace engine {

class Rigidbody;

struct Penetration {
    Vector3 normal{0, 1, 0};  // unit, from the shape towards the capsule
    float depth = 0;          // how far the capsule must move along normal to just touch
};

// How deep the capsule sinks into the shape; nothing when they do not overlap.
std::optional<Penetration> CapsulePenetration(const WorldCapsule& capsule, const WorldShape& shape);

// Moves the body's object by `travel` this step: solid against static
// colliders when the body has a capsule, straight otherwise.
void MoveBody(Rigidbody& body, const Vector3& travel);

}  // namespace engine
