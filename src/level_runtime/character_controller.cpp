/*
 * Turns a requested movement into facing, lean, animator parameters and rigid-body state. Move
 * works in a fixed order: ground check, ground or air handling, forward probe, turn, lean,
 * animator, constraints; later steps read what earlier ones stored, so the order matters.
 * Horizontal velocity is set separately in OnAnimatorMove, from the amounts the last Move left
 * behind.
 */
#include "level_runtime/character_controller.h"

#include <cmath>

#include "level_runtime/grounder.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"
#include "platform/physics/colliders.h"
#include "platform/physics/layer_mask_field.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace Orv {

using namespace engine;

namespace {

// Angle around the vertical axis in degrees, counted from +z: (0, 0, 1) gives 0 and (1, 0, 0)
// gives 90.
float Heading(const Vector3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

// The normal need not have unit length: v (0, 3, 4) with normal (0, 2, 0) gives 6 / 4 = 1.5 and
// the result (0, 0, 4). A zero normal returns v unchanged instead of dividing by zero.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    const float n2 = glm::dot(normal, normal);
    return n2 > 0 ? v - normal * (glm::dot(v, normal) / n2) : v;
}

}  // namespace

void CharacterController::Start() {
    m_Animator = gameObject().GetComponent<Animator>();
    m_Rigidbody = gameObject().GetComponent<Rigidbody>();
    m_Capsule = gameObject().GetComponent<CapsuleCollider>();
    m_Transform = &transform();
    m_GrounderIK = gameObject().GetComponentInChildren<GroundContactSolver>();
    if (m_Rigidbody) {
        m_Rigidbody->useGravity = true;
        // ApplyExtraTurnRotation writes the rotation itself; without the freeze, contacts could
        // tip or spin the body.
        m_Rigidbody->constraints = kFreezeRotation;
    }
    // Jumping overwrites the live distances, so the authored ones are kept here for
    // HandleAirborneMovement to put back.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
    if (!m_Grounder) Debug::LogError("There is No Grounder Assign To this Object");
}

void CharacterController::Move(Vector3 move, bool jump) {
    if (!m_Grounder) return;
    Transform& t = *m_Transform;
    // The flag was read from the animator during the previous Move, so it takes effect one call
    // later.
    if (Interacting) move = Vector3(0);
    // Stored while still in world space, which the heading comparison below needs; without input
    // it falls back to the current facing.
    m_MoveDirection = glm::length(move) > 0 ? move : t.forward();
    // Only shortens: a diagonal (1, 0, 1) of length 1.41 becomes (0.71, 0, 0.71), while a half
    // push stays at 0.5.
    if (glm::length(move) > 1) move = glm::normalize(move);
    // From here z means ahead and x means right: facing +x, a world move of (1, 0, 0) becomes (0,
    // 0, 1).
    move = Inverse(t.rotation()) * move;
    m_IsGrounded = m_Grounder->Grounded(t, m_GroundCheckDistance, m_GroundCheckDistanceOffset, GroundMask, this);
    move = ProjectOnPlane(move, m_GroundNormal);

    if (m_IsGrounded) HandleGroundedMovement(jump);
    else HandleAirborneMovement();

    const Ray probe{t.position() + Vector3(0, ForwarCastHeight, 0), t.forward()};
    CanMoveForward = !Physics::Raycast(probe, ForwarCastDistance, ForwardMask, QueryTriggerInteraction::Ignore);
    m_ForwardAmount = CanMoveForward ? move.z : 0;
    // Reaches its limit early: a forward amount of 0.005 gives 0.5, but 0.01 and more give 100;
    // moving backwards gives 0.
    m_RunAmount = Clamp(100 * m_ForwardAmount, 0.0f, 100.0f);
    // An angle in radians: 0 is straight ahead, about 1.57 is right. It uses move.z, not the
    // probed amount, so a blocked character can still turn away.
    m_TurnAmount = std::atan2(move.x, move.z);
    ApplyExtraTurnRotation();
    // Measured after the turn, so this is the angle still left to cover.
    m_AngleDiff = DeltaAngle(Heading(t.forward()), Heading(m_MoveDirection));

    if (m_IsGrounded) Lean(move);
    UpdateAnimator(move);
    // Fades at 2 per second, so the weight takes 0.25 seconds to go from 1 to 0.5 after leaving
    // the ground.
    if (GroundContactSolver* ik = m_GrounderIK.get())
        ik->weight = MoveTowards(ik->weight, m_IsGrounded ? 1.0f : 0.5f, 2 * Time::deltaTime());
    UpdateConstraints();
}

void CharacterController::HandleGroundedMovement(bool jump) {
    if (!jump || !m_IsGrounded) return;
    if (m_Animator) m_Animator->CrossFade("Jump", 0.1f);
    // The next Move would otherwise find the floor just left and ground the character again at
    // once.
    m_GroundCheckDistance = 0;
    m_GroundCheckDistanceOffset = 0;
    if (Rigidbody* body = m_Rigidbody.get()) {
        body->constraints &= ~kFreezePositionY;
        body->velocity.y = m_JumpPower;
    }
    // Makes the rest of this Move, constraints included, treat the character as airborne.
    m_IsGrounded = false;
    if (m_Animator) m_Animator->applyRootMotion = false;
}

// Extra gravity; a rising character checks no ground so the floor it left cannot catch it.
void CharacterController::HandleAirborneMovement() {
    Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    // Start already switched normal gravity on, so only the excess is added: a multiplier of 1
    // adds nothing.
    body->AddForce(Physics::gravity() * (m_GravityMultiplier - 1));
    // A vertical speed of exactly 0 still counts as rising; the authored reach returns with the
    // first downward speed.
    if (body->velocity.y < 0) {
        m_GroundCheckDistance = m_OrigGroundCheckDistance;
        m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
    } else {
        m_GroundCheckDistance = 0.01f;
        m_GroundCheckDistanceOffset = 0.01f;
    }
}

void CharacterController::ApplyExtraTurnRotation() {
    // With the defaults, a forward amount of 0.5 gives 270.
    const float turnSpeed = Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    Transform& t = *m_Transform;
    // The remaining angle scales the speed, so the turn slows as the facing lines up: standing,
    // 1.57 * 180 is about 283 degrees per second.
    t.SetRotation(t.rotation() * AngleAxis(m_TurnAmount * turnSpeed * Time::deltaTime(), Vector3(0, 1, 0)));
}

void CharacterController::Lean(const Vector3& localMove) {
    Animator* model = m_Character.get();
    if (!model) return;
    // With a lean angle of 10, a forward move of 0.5 pitches the model by 5 degrees. A blocked
    // path makes m_RunAmount 0, which removes the pitch but not the sideways roll.
    const Quaternion target = Euler(localMove.z * m_LeanAngle * std::min(1.0f, m_RunAmount), 0, -localMove.x * m_LeanAngle);
    Transform& t = model->transform();
    t.SetLocalRotation(Slerp(t.localRotation(), target, 5 * Time::deltaTime()));
}

void CharacterController::UpdateAnimator(const Vector3& localMove) {
    Animator* a = m_Animator.get();
    if (!a) return;
    const float dt = Time::deltaTime();
    // These two flags flow the other way, from the animation controller into this class.
    m_Jumping = a->GetBool("Jumping");
    Interacting = a->GetBool("Interacting");
    a->SetFloat("Walk", m_ForwardAmount > 0.1f ? 1.0f : 0.0f);
    a->SetFloat("Turn", m_TurnAmount, 0.1f, dt);
    // A walking push of 0.5 stays below 0.75 and so heads for the fixed value 3.
    a->SetFloat("Run", m_ForwardAmount > 0.75f ? m_RunAmount : 3.0f, m_RunDampThreshold, dt);
    a->SetBool("OnGround", m_IsGrounded);
    a->SetBool("CanMove", CanMoveForward);
    a->SetFloat("JumpHeight", m_IsGrounded || !m_Rigidbody ? 0.0f : m_Rigidbody->velocity.y, 0.1f, dt);
    a->SetFloat("JumpForward", m_ForwardAmount, 0.1f, dt);
    a->SetFloat("AngleDeltaRad", m_AngleDiff * kDeg2Rad);

    // The name checks keep the cross-fade from starting again once the landing state is current.
    if (m_Jumping && m_IsGrounded) {
        const AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
        if (m_ForwardAmount <= 0.1f) {
            if (!state.IsName("Land")) a->CrossFade("Land", 0.1f);
        } else if (!state.IsName("RunLand")) {
            a->CrossFade("RunLand", 0.1f);
        }
    }
    a->speed = m_IsGrounded && glm::length(localMove) > 0 ? m_AnimSpeedMultiplier : 1.0f;
}

void CharacterController::UpdateConstraints() {
    Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    // Replaces the whole mask, so a constraint set elsewhere lasts only until the next Move.
    body->constraints = m_IsGrounded ? (kFreezeRotation | kFreezePositionY) : kFreezeRotation;
}

void CharacterController::OnAnimatorMove() {
    Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    const float dt = Time::deltaTime();
    const Transform& t = transform();
    Vector3 v;
    if (m_IsGrounded && !m_Jumping && dt > 0) {
        if (UseRootMotion) {
            // deltaPosition is a distance per frame, so dividing by dt makes it a speed: 0.04 in
            // 0.02 seconds is 2 per second. The dt check above keeps the division valid.
            v = (m_Animator ? m_Animator->deltaPosition() : Vector3(0)) * m_MoveSpeedMultiplier / dt;
        } else if (m_Strafing) {
            v = t.forward() * m_MoveSpeedMultiplier * m_ForwardAmount + t.right() * m_MoveSpeedMultiplier * m_TurnAmount;
        } else {
            // A forward amount of 0.5 at the default walk speed of 2 moves at 1 unit per second.
            const float speed = m_ForwardAmount < 0.75f
                                    ? m_WalkMovementSpeed
                                    : Lerp(m_RunMovementSpeed.Min(), m_RunMovementSpeed.Max(), Clamp01(m_RunAmount));
            v = t.forward() * m_ForwardAmount * speed;
        }
    } else {
        v = t.forward() * m_AirMovementSpeed * m_ForwardAmount;
    }
    // Jump power and gravity act through the vertical speed, so it is kept, and any vertical root
    // motion is dropped.
    v.y = body->velocity.y;
    body->velocity = v;
}

void CharacterController::Bind(TypeBuilder<CharacterController>& t) {
    t.field("m_Character", &CharacterController::m_Character)
        .field("UseRootMotion", &CharacterController::UseRootMotion)
        .field("m_WalkMovementSpeed", &CharacterController::m_WalkMovementSpeed)
        .field("m_RunMovementSpeed", &CharacterController::m_RunMovementSpeed)
        .field("m_MovingTurnSpeed", &CharacterController::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &CharacterController::m_StationaryTurnSpeed)
        .field("m_JumpPower", &CharacterController::m_JumpPower)
        .field("m_AirMovementSpeed", &CharacterController::m_AirMovementSpeed)
        .field("m_RunDampThreshold", &CharacterController::m_RunDampThreshold)
        .field("m_MoveSpeedMultiplier", &CharacterController::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &CharacterController::m_AnimSpeedMultiplier)
        .field("m_LeanAngle", &CharacterController::m_LeanAngle)
        .field("ForwardMask", &CharacterController::ForwardMask)
        .field("ForwarCastHeight", &CharacterController::ForwarCastHeight)
        .field("ForwarCastDistance", &CharacterController::ForwarCastDistance)
        .field("m_Grounder", &CharacterController::m_Grounder)
        .field("m_GravityMultiplier", &CharacterController::m_GravityMultiplier)
        .field("m_GroundCheckDistance", &CharacterController::m_GroundCheckDistance)
        .field("m_GroundCheckDistanceOffset", &CharacterController::m_GroundCheckDistanceOffset)
        .field("GroundMask", &CharacterController::GroundMask)
        .field("m_Strafing", &CharacterController::m_Strafing);
}

}  // namespace Orv
