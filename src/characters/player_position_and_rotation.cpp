/*
 * The marker's position and rotation are copied once, so its later moves are not followed; a null
 * marker leaves the object where it is.
 */
#include "characters/player_position_and_rotation.h"

#include "platform/core/type_builder.h"

void PlayerPositionAndRotation::PositionAndRotation(engine::Transform* t) {
    if (!t) return;
    transform().SetPositionAndRotation(t->position(), t->rotation());
}

void PlayerPositionAndRotation::Bind(engine::TypeBuilder<PlayerPositionAndRotation>& t) {
    t.op("PositionAndRotation", &PlayerPositionAndRotation::PositionAndRotation);
}
