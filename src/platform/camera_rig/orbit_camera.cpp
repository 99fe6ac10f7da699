/*
 * Places a camera on a surface around its target, shaped by three rings. Two axes turn input into
 * an angle and a height, OrbitOffset turns those into an offset, and ComputePosition adds it to
 * the target's position. LookPoint separately supplies the point to aim at.
 */
#include "platform/camera_rig/orbit_camera.h"

#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"

namespace engine {

void OrbitAxis::Update(float deltaTime) {
    // A named axis overwrites any fed input value on each update.
    if (!inputAxisName.empty()) inputValue = Input::GetAxis(inputAxisName);
    const float moved = value + inputValue * speed * deltaTime;
    const float range = maxValue - minValue;
    // Wrapping keeps the overshoot: over -180 to 180, moving 30 on from 170 gives 200, which
    // becomes -160. An empty or inverted range has no length to wrap by and takes the clamp
    // branch.
    if (wrap && range > 0) value = minValue + Repeat(moved - minValue, range);
    else value = Clamp(moved, minValue, maxValue);
}

void OrbitAxis::Bind(TypeBuilder<OrbitAxis>& t) {
    t.field("value", &OrbitAxis::value)
        .field("inputValue", &OrbitAxis::inputValue)
        .field("inputAxisName", &OrbitAxis::inputAxisName)
        .field("speed", &OrbitAxis::speed)
        .field("minValue", &OrbitAxis::minValue)
        .field("maxValue", &OrbitAxis::maxValue)
        .field("wrap", &OrbitAxis::wrap);
}

void OrbitRing::Bind(TypeBuilder<OrbitRing>& t) {
    t.field("height", &OrbitRing::height).field("radius", &OrbitRing::radius);
}

// The X axis keeps the wrapping defaults of OrbitAxis; Y is a bounded 0 to 1 height starting at
// the middle ring.
OrbitCamera::OrbitCamera() {
    xAxis.inputAxisName = "Mouse X";
    yAxis.inputAxisName = "Mouse Y";
    yAxis.value = 0.5f;
    yAxis.speed = 2.0f;
    yAxis.minValue = 0;
    yAxis.maxValue = 1;
    yAxis.wrap = false;
    lookAtOffset = Vector3(0, 1.2f, 0);  // a standing character's chest, not its feet
}

Vector3 OrbitCamera::OrbitOffset(float x, float y) const {
    y = Clamp01(y);
    const OrbitRing& low = y < 0.5f ? bottomRig : middleRig;
    const OrbitRing& high = y < 0.5f ? middleRig : topRig;
    // Each half of y is stretched to 0..1 between its two rings, and the halves meet at the middle
    // ring. With the default rings, y = 0.75 gives t = 0.5, height 3.25 and radius 3.75.
    const float t = y < 0.5f ? y * 2 : (y - 0.5f) * 2;
    const float height = Lerp(low.height, high.height, t);
    const float radius = Lerp(low.radius, high.radius, t);
    // Angle 0 stands behind the target (towards -Z); positive angles turn clockwise seen from above.
    return AngleAxis(x, Vector3(0, 1, 0)) * Vector3(0, height, -radius);
}

Vector3 OrbitCamera::ComputePosition(float deltaTime) {
    // The axes move even without a target, so input given meanwhile still counts once one is set.
    xAxis.Update(deltaTime);
    yAxis.Update(deltaTime);
    if (!follow) return transform().position();
    return follow->position() + OrbitOffset(xAxis.value, yAxis.value);
}

bool OrbitCamera::LookPoint(Vector3& point) const {
    // `lookAtOffset` is added whichever target is chosen; with neither set, `point` is left
    // untouched.
    const Handle<Transform>& target = lookAt ? lookAt : follow;
    if (!target) return false;
    point = target->position() + lookAtOffset;
    return true;
}

void OrbitCamera::Bind(TypeBuilder<OrbitCamera>& t) {
    t.base<VirtualCamera>()
        .field("xAxis", &OrbitCamera::xAxis)
        .field("yAxis", &OrbitCamera::yAxis)
        .field("topRig", &OrbitCamera::topRig)
        .field("middleRig", &OrbitCamera::middleRig)
        .field("bottomRig", &OrbitCamera::bottomRig);
}

}  // namespace engine
