#pragma once
// Data assets for what a character can do beyond walking (swimming, ...):
// given the character's parts, then moved by whoever drives abilities. Only
// the extension point exists; nothing chooses or drives abilities yet.

#include "platform/animation/animator.h"
#include "platform/core/asset.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"

class CharacterAbility : public engine::Asset {
public:
    ~CharacterAbility() override = default;
    virtual void Init(engine::Transform* transform, engine::Animator* animator, engine::CapsuleCollider* controller);
    virtual void Move() {}

protected:
    engine::Handle<engine::Transform> m_Transform;
    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<engine::CapsuleCollider> m_Controller;  // the character's physics capsule
};

class Swiming : public CharacterAbility {
public:
    void Move() override;
};
