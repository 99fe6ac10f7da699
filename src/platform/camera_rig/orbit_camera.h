#pragma once
// A virtual camera orbiting its follow target. Axis X is the orbit angle
// about the target (degrees, wraps); axis Y the height on the orbit, 0 the
// bottom ring, 0.5 the middle, 1 the top. Each frame an axis moves by its
// input value times its speed; an axis with an input-axis name reads that
// named engine input axis into its input value itself.

#include <string>

#include "platform/camera_rig/virtual_camera.h"

namespace engine {

class OrbitAxis {
public:
    float value = 0;                  // current value
    float inputValue = 0;             // fed per frame (or read from the named axis)
    std::string inputAxisName;        // empty: only the fed value moves it
    float speed = 300.0f;             // units per second at input 1
    float minValue = -180.0f;
    float maxValue = 180.0f;
    bool wrap = true;                 // wraps around (angles); else clamps

    // Reads the named axis (if any), then moves by input * speed * deltaTime.
    void Update(float deltaTime);
    static void Bind(TypeBuilder<OrbitAxis>& t);
};

class OrbitRing {
public:
    float height = 2.0f;  // above the target
    float radius = 5.0f;  // from the target's vertical axis
    static void Bind(TypeBuilder<OrbitRing>& t);
};

class OrbitCamera : public VirtualCamera {
public:
    OrbitAxis xAxis;
    OrbitAxis yAxis;
    OrbitRing topRig{4.5f, 2.5f};
    OrbitRing middleRig{2.0f, 5.0f};
    OrbitRing bottomRig{0.4f, 3.5f};

    OrbitCamera();
    // The offset from the target for axis values x (degrees) and y (0..1).
    Vector3 OrbitOffset(float x, float y) const;

    static void Bind(TypeBuilder<OrbitCamera>& t);

protected:
    Vector3 ComputePosition(float deltaTime) override;
    bool LookPoint(Vector3& point) const override;
};

}  // namespace engine
