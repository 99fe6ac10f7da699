/*
 * Shifts a child object ahead of its physics body at each pose solve and puts it back when
 * disabled. Every solve starts from the rest position stored on enable, not from the last result,
 * so leads do not add up.
 */
#include "platform/physics/motion_smoothing.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void MotionSmoothing::OnEnable() {
    rest_ = transform().localPosition();
    AnimationSystem::Install(Engine::Current()).AddSolver(*this);
}

void MotionSmoothing::OnDisable() {
    transform().SetLocalPosition(rest_);
    if (AnimationSystem* system = AnimationSystem::Of(Engine::Current())) system->RemoveSolver(*this);
}

void MotionSmoothing::SolvePose() {
    if (!body) body = gameObject().GetComponentInParent<Rigidbody>();
    const Rigidbody* b = body.get();
    Transform& t = transform();
    const Transform* parent = t.parent();
    // With no moving body to lead, the child returns to rest instead of keeping its last offset.
    if (!b || b->isKinematic || !b->isActiveAndEnabled() || !parent) {
        t.SetLocalPosition(rest_);
        return;
    }
    const TimeState& time = Engine::Current().time();
    const float ahead = std::clamp(static_cast<float>(time.fixedStepLag), 0.0f, time.fixedDeltaTime);
    // At 5 units a second and 0.01 s of lag the lead is 0.05.
    Vector3 lead = b->velocity * ahead;
    for (int axis = 0; axis < 3; ++axis)
        if (b->constraints & (kFreezePositionX << axis)) lead[axis] = 0;
    // The lead is a world-space vector, while a local position is measured in the parent's space.
    t.SetLocalPosition(rest_ + parent->InverseTransformDirection(lead));
}

void MotionSmoothing::Bind(TypeBuilder<MotionSmoothing>& t) { t.field("body", &MotionSmoothing::body); }

}  // namespace engine
