#pragma once
// The player's input component. While CanControl is false the player
// character gets no movement and the camera no turning input.

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace Orv {

class ControllerInputManager : public engine::Component {
public:
    bool CanControl = true;
    static void Bind(engine::TypeBuilder<ControllerInputManager>& t) {
        t.field("CanControl", &ControllerInputManager::CanControl);
    }
};

}  // namespace Orv
