#pragma once
// A virtual camera: one candidate view for the brain. The brain shows the
// live virtual camera of highest priority; among equal priorities the one
// activated (enabled) most recently wins.
//
// With a follow target the camera keeps `followOffset` from it (world axes);
// with a look-at target it turns to face it. It writes the pose it computes
// onto its own object, so the object is where the view is.

#include "platform/camera_rig/camera_state.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class VirtualCamera : public Component {
public:
    int priority = 10;
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    float fieldOfView = 60.0f;  // lens, vertical degrees
    Vector3 followOffset{0, 2, -5};
    Vector3 lookAtOffset{0, 0, 0};

    // Moves the camera for this frame (`deltaTime` seconds) and returns its state.
    CameraState UpdateState(float deltaTime);
    // The state computed last (its object's pose before the first update).
    const CameraState& state() const { return state_; }
    // Larger for cameras enabled later; breaks priority ties.
    unsigned long long activationOrder() const { return activationOrder_; }

    static void Bind(TypeBuilder<VirtualCamera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Where the camera stands this frame; the base follows `follow` if set.
    virtual Vector3 ComputePosition(float deltaTime);
    // The point it looks at, if any.
    virtual bool LookPoint(Vector3& point) const;

private:
    CameraState state_;
    unsigned long long activationOrder_ = 0;
};

}  // namespace engine
