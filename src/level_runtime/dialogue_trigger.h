#pragma once
// Holds one conversation and starts it on request (from an event list).

#include "level_runtime/dialogue.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace Orv {

class DialogueTrigger : public engine::Component {
public:
    bool isPlayer = false;
    Dialogues dialogues;

    void TriggerDialogue();

    static void Bind(engine::TypeBuilder<DialogueTrigger>& t);

protected:
    void Start() override;
};

}  // namespace Orv
