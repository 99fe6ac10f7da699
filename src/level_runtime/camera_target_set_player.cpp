/*
 * Aims this object's virtual camera at the player's model on every enable. A coroutine polls once
 * a frame for the game manager and looks up the player only after that.
 */
#include "level_runtime/camera_target_set_player.h"

#include "level_runtime/character_controller.h"
#include "level_runtime/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/object.h"

namespace Orv {

using namespace engine;

namespace {

// The visible model of the player character.
Transform& PlayerModel(GameManager& gm) {
    // Uses the transform that CharacterController leans, whereas CameraFocus takes that of the
    // player's animator.
    return gm.Player->gameObject().GetComponent<CharacterController>()->m_Character->transform();
}

}  // namespace

void CameraTargetSetPlayer::OnEnable() { StartCoroutine(SetTargets()); }

Routine CameraTargetSetPlayer::SetTargets() {
    while (!GameManager::Instance()) co_await NextFrame();
    VirtualCamera& camera = *gameObject().GetComponent<VirtualCamera>();
    Transform& model = PlayerModel(*GameManager::Instance());
    // A cleared flag leaves the authored target in place.
    if (SetFollow) camera.follow = &model;
    if (SetLookAt) camera.lookAt = &model;
}

void CameraTargetSetPlayer::Bind(TypeBuilder<CameraTargetSetPlayer>& t) {
    t.field("SetFollow", &CameraTargetSetPlayer::SetFollow).field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
}

}  // namespace Orv
