#pragma once
// A conversation's records: one line (`Dialogue`) and one conversation
// (`Dialogues`: the speaker, the lines, the focus camera and its blends).

#include <string>
#include <vector>

#include "platform/camera_rig/camera_blend.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class VirtualCamera;
}

namespace Orv {

class ActionTrigger;
class HumanoidBehavior;

class Dialogue {
public:
    std::string sentences;
    engine::Handle<ActionTrigger> Actions;  // started when the line begins
    engine::EventList TriggerEvents;        // fired when the line begins

    static void Bind(engine::TypeBuilder<Dialogue>& t);
};

class Dialogues {
public:
    engine::Handle<HumanoidBehavior> Human;
    bool AtEndDefaultState = true;
    std::vector<Dialogue> dialogue;
    engine::EventList DialogueEndEvent;
    engine::Handle<engine::VirtualCamera> Focus;
    float FiledOfview = 22;
    engine::CameraBlendDefinition BlendModeStart{engine::BlendStyle::EaseInOut, 2};
    engine::CameraBlendDefinition BlendModeEnd{engine::BlendStyle::EaseInOut, 2};

    static void Bind(engine::TypeBuilder<Dialogues>& t);
};

}  // namespace Orv
