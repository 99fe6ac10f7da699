/*
 * Works out the camera's pose on each update and joins or leaves the rig as the component is
 * enabled or disabled. UpdateState asks the virtual hooks ComputePosition and LookPoint for a
 * place and a target, then writes the pose to the transform and to state_.
 */
#include "platform/camera_rig/virtual_camera.h"

#include "platform/camera_rig/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace engine {

CameraState VirtualCamera::UpdateState(float deltaTime) {
    Transform& self = transform();
    const Vector3 position = ComputePosition(deltaTime);
    Quaternion rotation = self.rotation();
    Vector3 target;
    // A target practically at the camera gives no usable direction, so the current rotation stays.
    if (LookPoint(target) && Magnitude(target - position) > 1e-4f) rotation = LookRotation(target - position);
    self.SetPositionAndRotation(position, rotation);
    state_ = {position, rotation, fieldOfView};
    return state_;
}

Vector3 VirtualCamera::ComputePosition(float) {
    return follow ? follow->position() + followOffset : transform().position();
}

bool VirtualCamera::LookPoint(Vector3& point) const {
    if (!lookAt) return false;
    point = lookAt->position() + lookAtOffset;
    return true;
}

void VirtualCamera::OnEnable() {
    // Gives state() a valid pose before the first UpdateState.
    state_ = {transform().position(), transform().rotation(), fieldOfView};
    CameraRig& rig = CameraRig::Of(Engine::Current());
    // Taken before Add, so the rig doesn't receive this camera with the number of an earlier
    // activation.
    activationOrder_ = rig.NextActivationOrder();
    rig.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (CameraRig* rig = CameraRig::Find(Engine::Current())) rig->Remove(*this);
}

void VirtualCamera::Bind(TypeBuilder<VirtualCamera>& t) {
    t.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("lookAtOffset", &VirtualCamera::lookAtOffset);
}

}  // namespace engine
