/*
 * Pulls an object towards a character's bone with a strength that grows over the first second.
 * StartLerp turns the following on or off and restarts the timer, and TickUpdate, registered while
 * the component is enabled, does the moving. An animator is required; without one a tick does
 * nothing.
 */
#include "level_runtime/transform_position_lerp.h"

#include <algorithm>

#include "level_runtime/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace Orv {

using namespace engine;

namespace {
constexpr float kTopSpeed = 1000;
constexpr float kFollowSeconds = 100;
}  // namespace

void TransformPositionLerp::OnEnable() { AddUpdate(); }
void TransformPositionLerp::OnDisable() { RemoveUpdate(); }
void TransformPositionLerp::AddUpdate() { AddTick(*this); }
void TransformPositionLerp::RemoveUpdate() { RemoveTick(*this); }

void TransformPositionLerp::StartLerp(bool value) {
    // An animator that is already set is kept; the GameManager's player only fills an empty
    // handle.
    if (IsPlayer && !m_Animator)
        if (auto gm = GameManager::Instance()) m_Animator = gm->Player;
    LerpPosition = value;
    if (MakeChild) {
        if (value) {
            if (Transform* parent = transform().parent()) currentParent = parent;
            if (Animator* animator = m_Animator.get()) transform().SetParent(&animator->transform());
        } else if (Transform* parent = currentParent.get()) {
            transform().SetParent(parent);
        }
    }
    speed = 0;
    PositionLerpTimer = 0;
}

void TransformPositionLerp::TickUpdate() {
    const Animator* animator = m_Animator.get();
    if (!animator || !LerpPosition) return;
    const float dt = Time::deltaTime();
    PositionLerpTimer += dt;
    // From 100 seconds after the start the ticks stop placing the object, although following()
    // stays true. If it was made a child, its parent still carries it.
    if (PositionLerpTimer >= kFollowSeconds) return;
    const Transform* bone = animator->GetBoneTransform(BoneToFollow);
    if (!bone) return;
    // With 0.02 second frames the speed is 20, 40, then 60, so the object covers 0.4 and 0.8 of
    // the remaining distance and, capped at 1, lands on the target in the third frame.
    speed = engine::Lerp(0.0f, kTopSpeed, Clamp01(PositionLerpTimer));
    // The offset is turned by the object's own rotation as the previous tick left it, since the
    // new rotation is set last.
    const Vector3 target = bone->position() + transform().rotation() * PositionOffset;
    transform().SetPosition(engine::Lerp(transform().position(), target, std::min(1.0f, dt * speed)));
    // Taken from the animator's own transform, not from the bone, so a turning hand does not turn
    // the object.
    transform().SetRotation(animator->transform().rotation() * Euler(RotationOffset));
}

void TransformPositionLerp::Bind(TypeBuilder<TransformPositionLerp>& t) {
    t.field("IsPlayer", &TransformPositionLerp::IsPlayer)
        .field("MakeChild", &TransformPositionLerp::MakeChild)
        .field("m_Animator", &TransformPositionLerp::m_Animator)
        .field("BoneToFollow", &TransformPositionLerp::BoneToFollow)
        .field("PositionOffset", &TransformPositionLerp::PositionOffset)
        .field("RotationOffset", &TransformPositionLerp::RotationOffset)
        .op<bool>("StartLerp", &TransformPositionLerp::StartLerp);
}

}  // namespace Orv
