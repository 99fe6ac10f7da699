/*
 * Drives a level from the engine's lifecycle calls: Start fires the init-all list once, then
 * Update and FixedUpdate fire their tick lists. Components join through AddInit and AddTick, and
 * an AddInit has to happen before Start to be part of that one pass. The other methods are small
 * operations that work on the player, its props, the sound and the clock.
 */
#include "level_runtime/game_manager.h"

#include "level_runtime/controller_input_manager.h"
#include "level_runtime/orv_methods.h"
#include "level_runtime/props.h"
#include "level_runtime/singleton_slot.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace Orv {

using namespace engine;

Handle<GameManager>& GameManager::_Instance() {
    static Handle<GameManager> slot;
    return slot;
}

// AddInit calls this from other components' Awake, possibly before this one's has claimed the
// slot; the lookup covers that order.
Handle<GameManager> GameManager::Instance() { return SlotOrLookUp(_Instance()); }

void GameManager::Awake() { ClaimSlot(_Instance(), *this); }

void GameManager::Start() {
    Application::SetTargetFrameRate(60);
    // Set before the init-all list fires, so an Init may already call SetControlls. The props are
    // fetched after it, so ActivateProps and Deactivate have to wait until Start is done.
    Controller = Player->gameObject().GetComponent<ControllerInputManager>();
    if (!m_InitAllBehavior.empty()) m_InitAllBehavior.Fire();
    // `at` throws on an empty list, so a level needs at least one entry in players.
    playerProps = players.at(0)->GetComponent<Props>();
}

void GameManager::Update() { m_TickUpdate.Fire(); }

void GameManager::FixedUpdate() { m_FixedTickUpdate.Fire(); }

void GameManager::SetControlls(bool value) { Controller->CanControl = value; }

void GameManager::SetPlayerPosition(Transform* t) {
    // Reports an empty argument before `*t` would dereference it.
    if (!t) ThrowEmptyHandle(typeid(Transform).name());
    OrvMethods::Align(Player->transform(), *t);
}

void GameManager::TimeScale(float time) { Time::SetTimeScale(time); }

// The text goes to the log and nowhere else, whatever the name suggests.
void GameManager::GoogleAnalytic(const std::string& str) { Debug::Log(str); }

// The index counts within the props of the first entry in players. A negative one turns huge in
// the cast and fails the range check of `at`.
void GameManager::ActivateProps(int index) { playerProps->props.at(static_cast<std::size_t>(index))->SetActive(true); }

void GameManager::Deactivate(int index) { playerProps->props.at(static_cast<std::size_t>(index))->SetActive(false); }

void GameManager::SoundHandler(std::shared_ptr<AudioClip> audioClip) {
    // Cuts off the sound in progress so that the new clip does not play over it.
    audioSource->Stop();
    audioSource->PlayOneShot(audioClip);
}

void GameManager::Bind(TypeBuilder<GameManager>& t) {
    t.field("Player", &GameManager::Player)
        .field("players", &GameManager::players)
        .field("audioSource", &GameManager::audioSource)
        .op<bool>("SetControlls", &GameManager::SetControlls)
        .op<Transform*>("SetPlayerPosition", &GameManager::SetPlayerPosition)
        .op<float>("TimeScale", &GameManager::TimeScale)
        .op<const std::string&>("GoogleAnalytic", &GameManager::GoogleAnalytic)
        .op<int>("ActivateProps", &GameManager::ActivateProps)
        .op<int>("Deactivate", &GameManager::Deactivate)
        .op<std::shared_ptr<AudioClip>>("SoundHandler", &GameManager::SoundHandler);
}

}  // namespace Orv
