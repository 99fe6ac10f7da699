#pragma once
// The hand set-up of an action: hand targets handed to the character's biped
// solver, finger poses to its hand posers, and the bone follower on the same
// object (a held part following the hand), all switched on and off together.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {
class BipedIK;
class HandPoser;
class Transform;
}  // namespace engine

namespace Orv {

class TransformPositionLerp;

class StateIK : public engine::Component {
public:
    bool Manual = true;
    bool IsPlayer = false;
    engine::Handle<engine::BipedIK> Body;
    bool EffectPostion = true;
    bool EffectRotation = false;
    engine::Handle<engine::Transform> RightHand;
    engine::Handle<engine::Transform> LeftHand;
    engine::Handle<engine::HandPoser> RightHandPoser;
    engine::Handle<engine::HandPoser> LeftHandPoser;
    engine::Handle<engine::Transform> RightHandPoseTransfrom;
    engine::Handle<engine::Transform> LeftHandPoseTransForm;

    void SetIk(bool status);
    void Reset();

    static void Bind(engine::TypeBuilder<StateIK>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<TransformPositionLerp> m_lerp;
    engine::Vector3 DefaultPos{0, 0, 0};
    engine::Quaternion DefaultRot{1, 0, 0, 0};
};

}  // namespace Orv
