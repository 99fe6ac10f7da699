#pragma once
// Puts its object (the player) at a marker's position and rotation in one step.

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

class PlayerPositionAndRotation : public engine::Component {
public:
    void PositionAndRotation(engine::Transform* t);

    static void Bind(engine::TypeBuilder<PlayerPositionAndRotation>& t);
};
