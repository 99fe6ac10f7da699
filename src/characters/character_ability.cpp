/*
 * Init keeps handles to the character's parts for subclasses to use; Swiming overrides only Move,
 * which just logs.
 */
#include "characters/character_ability.h"

#include "platform/core/log.h"

void CharacterAbility::Init(engine::Transform* transform, engine::Animator* animator,
                            engine::CapsuleCollider* controller) {
    m_Transform = transform;
    m_Animator = animator;
    m_Controller = controller;
}

void Swiming::Move() { engine::Debug::Log("Swiming"); }
