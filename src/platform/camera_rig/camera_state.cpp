/*
 * Mixes two camera views with one shared weight; at 1.1, a field of view going from 60 to 40
 * reaches 38.
 */
#include "platform/camera_rig/camera_state.h"

#include "platform/math/mathf.h"

namespace engine {

CameraState CameraState::Blend(const CameraState& from, const CameraState& to, float weight) {
    CameraState s;
    s.position = LerpUnclamped(from.position, to.position, weight);
    s.rotation = SlerpUnclamped(from.rotation, to.rotation, weight);
    s.fieldOfView = LerpUnclamped(from.fieldOfView, to.fieldOfView, weight);
    return s;
}

}  // namespace engine
