#pragma once
// Two-bone limb inverse kinematics with a bend goal: the joint (elbow, knee)
// bends towards the side the pole lies on, so arms reach with elbows down and
// out rather than flipping. Bones only turn: a target out of reach leaves the
// limb straight towards it and no bone longer than it was.

#include "platform/math/types.h"

namespace engine {

class Transform;

// Turns `upper` and `lower` so `end` reaches `target` as near as the bone
// lengths allow, the joint bent towards `pole` (a world point). `end` keeps
// its world rotation.
void SolveLimb(Transform& upper, Transform& lower, Transform& end, const Vector3& target, const Vector3& pole);

}  // namespace engine
