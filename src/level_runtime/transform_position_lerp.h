#pragma once
// Makes an object (a held part) follow a bone of a character: once started it
// is drawn onto the bone, plus an offset in its own frame, within a fraction
// of a second, and takes the character's rotation plus an offset.

#include "level_runtime/update_optimizer.h"
#include "platform/animation/humanoid.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Orv {

class TransformPositionLerp : public engine::Component, public IUpdateOptimizer {
public:
    bool IsPlayer = false;
    bool MakeChild = false;
    engine::Handle<engine::Animator> m_Animator;
    engine::HumanBodyBones BoneToFollow = engine::HumanBodyBones::RightHand;
    engine::Vector3 PositionOffset{0, 0, 0};
    engine::Vector3 RotationOffset{0, 0, 0};

    void StartLerp(bool value);
    bool following() const { return LerpPosition; }

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    static void Bind(engine::TypeBuilder<TransformPositionLerp>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool LerpPosition = false;
    float PositionLerpSpeed = 2;  // kept from the authored layout; nothing reads it
    float PositionLerpTimer = 0;
    engine::Handle<engine::Transform> currentParent;
    float speed = 0;
};

}  // namespace Orv
