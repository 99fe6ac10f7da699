/*
 * Prepares a cut-scene's director for the current player and camera, then hands it to the
 * TimelineManager to play. The scene objects are looked up through the manager singletons at each
 * call, so bindings follow whichever player and camera exist at that time.
 */
#include "level_runtime/timeline_controller.h"

#include "level_runtime/camera_manager.h"
#include "level_runtime/character_controller.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/timeline_manager.h"
#include "platform/animation/animator.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/core/object.h"
#include "platform/timeline/playable_director.h"

namespace Orv {

using namespace engine;

namespace {

// Walks from the GameManager to the player, its CharacterController and the model's object; a gap
// anywhere in that chain gives null.
Object* PlayerModel() {
    const Handle<GameManager> gm = GameManager::Instance();
    if (!gm || !gm->Player) return nullptr;
    const auto* controller = gm->Player->gameObject().GetComponent<CharacterController>();
    return controller && controller->m_Character ? &controller->m_Character->gameObject() : nullptr;
}

Object* CameraBrainObject() {
    const Handle<CameraManager> cameras = CameraManager::Instance();
    return cameras && cameras->CameraBrain ? &cameras->CameraBrain->gameObject() : nullptr;
}

}  // namespace

void TimelineController::Play() {
    // Binding comes before playing so that the cut-scene starts with the right objects. With
    // SetPlayer off, the director's existing bindings are used.
    if (SetPlayer) PlayerSet();
    if (const Handle<TimelineManager> manager = TimelineManager::Instance())
        manager->PlayFromTimelines(playableDirector.get());
}

// Other outputs keep their bindings.
void TimelineController::PlayerSet() {
    PlayableDirector* director = playableDirector.get();
    if (!director) return;
    for (const std::string& stream : director->outputs()) {
        // Outputs are matched by exact, case-sensitive name. If the lookup finds nothing, null is
        // bound and replaces the earlier binding.
        if (stream == "Player") director->SetGenericBinding(stream, PlayerModel());
        else if (stream == "Camera") director->SetGenericBinding(stream, CameraBrainObject());
    }
}

void TimelineController::Bind(TypeBuilder<TimelineController>& t) {
    t.field("SetPlayer", &TimelineController::SetPlayer)
        .field("playableDirector", &TimelineController::playableDirector)
        .op("Play", &TimelineController::Play)
        .op("PlayerSet", &TimelineController::PlayerSet);
}

}  // namespace Orv
