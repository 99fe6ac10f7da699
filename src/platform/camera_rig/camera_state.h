#pragma once
// What a virtual camera asks of the rendering camera: a pose and a lens.

#include "platform/math/types.h"

namespace engine {

struct CameraState {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees

    // `from` at weight 0, `to` at 1 (unclamped for overshooting curves).
    static CameraState Blend(const CameraState& from, const CameraState& to, float weight);
};

}  // namespace engine
