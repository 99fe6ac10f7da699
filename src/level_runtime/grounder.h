#pragma once
// Shared settings that find the ground under a character with several
// downward rays and smooth the character's height (and optionally its tilt)
// to it. A settings asset (content/settings/*.json), not a scene component.

#include <vector>

#include "platform/core/asset.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/physics/layer_mask.h"

namespace engine {
class Transform;
}

namespace Orv {

class CharacterController;

class Grounder : public engine::Asset {
public:
    bool HandleRotation = false;
    float PositionSpeed = 15;
    float RotationSpeed = 3;
    std::vector<engine::Vector3> GroundCheckOffset;  // ray origins, in the character's rotation frame
    bool Debuging = false;  // the editor's ray drawing; nothing to draw in the game

    // Finds the ground and moves the transform towards it; false (nothing
    // changed) when no ray hits. The last argument is not used.
    bool Grounded(engine::Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                  engine::LayerMask GroundMask, CharacterController* m_CharacterController) const;

    static void Bind(engine::TypeBuilder<Grounder>& t);
};

}  // namespace Orv
