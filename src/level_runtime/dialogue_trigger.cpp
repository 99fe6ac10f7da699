/*
 * Keeps one conversation and hands it to the DialogueManager on request, doing nothing when no
 * manager is found. Start completes the record beforehand.
 */
#include "level_runtime/dialogue_trigger.h"

#include "level_runtime/dialogue_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/humanoid_behavior.h"
#include "platform/animation/animator.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/object.h"

namespace Orv {

using namespace engine;

void DialogueTrigger::Start() {
    // A speaker that is already assigned wins; the player's is looked up only for an empty field.
    if (isPlayer && !dialogues.Human)
        if (auto gm = GameManager::Instance(); gm && gm->Player)
            dialogues.Human = gm->Player->gameObject().GetComponent<HumanoidBehavior>();
    // Keeps the focus camera out of the view until Dialoging switches it on.
    if (VirtualCamera* focus = dialogues.Focus.get()) focus->gameObject().SetActive(false);
}

void DialogueTrigger::TriggerDialogue() {
    if (auto manager = DialogueManager::Instance()) manager->StartDialogue(dialogues);
}

void DialogueTrigger::Bind(TypeBuilder<DialogueTrigger>& t) {
    t.field("isPlayer", &DialogueTrigger::isPlayer)
        .field("dialogues", &DialogueTrigger::dialogues)
        .op("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}

}  // namespace Orv
