/*
 * Registers the members of a conversation and of its lines with the engine's type registry, each
 * under a text name that matches the member's spelling.
 */
#include "level_runtime/dialogue.h"

#include "level_runtime/action_trigger.h"
#include "level_runtime/humanoid_behavior.h"
#include "platform/camera_rig/virtual_camera.h"

namespace Orv {

void Dialogue::Bind(engine::TypeBuilder<Dialogue>& t) {
    t.field("sentences", &Dialogue::sentences)
        .field("Actions", &Dialogue::Actions)
        .field("TriggerEvents", &Dialogue::TriggerEvents);
}

// The names are plain strings, so renaming a member does not rename its entry here; the two have
// to be changed together.
void Dialogues::Bind(engine::TypeBuilder<Dialogues>& t) {
    t.field("Human", &Dialogues::Human)
        .field("AtEndDefaultState", &Dialogues::AtEndDefaultState)
        .field("dialogue", &Dialogues::dialogue)
        .field("DialogueEndEvent", &Dialogues::DialogueEndEvent)
        .field("Focus", &Dialogues::Focus)
        .field("FiledOfview", &Dialogues::FiledOfview)
        .field("BlendModeStart", &Dialogues::BlendModeStart)
        .field("BlendModeEnd", &Dialogues::BlendModeEnd);
}

}  // namespace Orv
