#pragma once
// Moves a character from a requested world-space movement: turns it, leans
// its model, drives its animation controller's parameters, finds the ground
// through its Grounder and sets its rigid body's velocity from the
// animation's root motion or from its speed settings (in the root-motion
// hook, after the animation is evaluated).

#include <memory>

#include "platform/animation/animator.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/physics/colliders.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "scene_utils/min_max.h"

namespace Orv {

class Grounder;

class CharacterController : public engine::Component, public engine::AnimatorMoveHandler {
public:
    engine::Handle<engine::Animator> m_Character;  // the visible model: leaning goes to it
    bool UseRootMotion = true;

    // One movement step: `move` in world space (its length is the stick's push), `jump` requested.
    void Move(engine::Vector3 move, bool jump);
    void OnAnimatorMove() override;

    // Read-outs for tests, the camera and the HUD.
    bool isGrounded() const { return m_IsGrounded; }
    float forwardAmount() const { return m_ForwardAmount; }
    float turnAmount() const { return m_TurnAmount; }
    float runAmount() const { return m_RunAmount; }
    float angleDiff() const { return m_AngleDiff; }
    float groundCheckDistance() const { return m_GroundCheckDistance; }
    float groundCheckDistanceOffset() const { return m_GroundCheckDistanceOffset; }
    bool canMoveForward() const { return CanMoveForward; }
    engine::Rigidbody* rigidbody() const { return m_Rigidbody.get(); }

    static void Bind(engine::TypeBuilder<CharacterController>& t);

protected:
    void Start() override;

private:
    void HandleGroundedMovement(bool jump);
    void HandleAirborneMovement();
    void ApplyExtraTurnRotation();
    void Lean(const engine::Vector3& localMove);
    void UpdateAnimator(const engine::Vector3& localMove);
    void UpdateConstraints();

    float m_WalkMovementSpeed = 2;
    MinMax m_RunMovementSpeed{2, 5};
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_JumpPower = 12;
    float m_AirMovementSpeed = 5;
    float m_RunDampThreshold = 0.5f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float m_LeanAngle = 10;
    engine::LayerMask ForwardMask;
    float ForwarCastHeight = 0;
    float ForwarCastDistance = 0;
    std::shared_ptr<Grounder> m_Grounder;
    float m_GravityMultiplier = 2;
    float m_GroundCheckDistance = 0.2f;
    float m_GroundCheckDistanceOffset = 0.1f;
    engine::LayerMask GroundMask;

    engine::Handle<engine::Rigidbody> m_Rigidbody;
    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<engine::CapsuleCollider> m_Capsule;
    engine::Handle<engine::Transform> m_Transform;
    engine::Handle<engine::GroundContactSolver> m_GrounderIK;
    bool m_IsGrounded = false;
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    float m_RunAmount = 0;
    float m_OrigGroundCheckDistance = 0;
    float m_OrigGroundCheckOffsetDistance = 0;
    float m_AngleDiff = 0;
    engine::Vector3 m_GroundNormal{0, 0, 0};
    engine::Vector3 m_MoveDirection{0, 0, 0};
    bool m_Jumping = false;
    bool CanMoveForward = false;
    bool m_Strafing = false;
    bool Interacting = false;
};

}  // namespace Orv
