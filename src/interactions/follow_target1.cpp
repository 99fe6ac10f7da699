/*
 * Projects world targets to screen points each frame and places the marker there, with isLoop
 * choosing the mode. The single mode eases from the marker's present place, so it trails a moving
 * target. The sweep computes its place from the clock alone and keeps no state between frames.
 */
#include "interactions/follow_target1.h"

#include "interactions/screen_marker.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/camera_rays.h"
#include "platform/render/camera.h"

using namespace engine;

// Sets both flags together: true means one target with singleOffset applied, false means the
// sweep.
void Follow_Target1::SingleObject(bool singleObject) {
    singleTargetOffset = singleObject;
    isLoop = !singleObject;
}

void Follow_Target1::Start() { Main_Cam = Camera::main(); }

void Follow_Target1::Update() {
    if (isLoop) MultipleTarget();
    else SingleTarget();
}

// Dereferences the camera, so callers check Main_Cam first.
Vector3 Follow_Target1::OnScreen(const Vector3& world) const {
    return WorldToScreenPointUnclipped(*Main_Cam, world);
}

// Without a camera or target there is nothing to point at; the marker stays.
void Follow_Target1::SingleTarget() {
    if (!Main_Cam || !Target) return;
    const Vector3 offset = singleTargetOffset ? singleOffset : Vector3{0, 0, 0};
    Lerp_Pos = OnScreen(Target->position() + offset);
    // Both points are in screen space, so a camera move also shifts the goal. A Lerp_Speed of 0
    // leaves the marker where it is.
    PlaceMarkerAt(gameObject(), Lerp(MarkerScreenPoint(gameObject()), Lerp_Pos, Lerp_Speed * Time::deltaTime()));
}

void Follow_Target1::MultipleTarget() {
    if (!Main_Cam || !target_1 || !target_2) return;
    const Vector3 p1 = OnScreen(target_1->position() + offset_t1);
    const Vector3 p2 = OnScreen(target_2->position() + offset_t2);
    // Runs 0 to 1 and back. At Lerp_Speed 5 it gains 0.5 a second, so each way takes 2 seconds; at
    // 3 seconds the marker is halfway back.
    const float t = PingPong(static_cast<float>(Time::time()) / 10.0f * Lerp_Speed, 1.0f);
    PlaceMarkerAt(gameObject(), Lerp(p1, p2, t));
}

void Follow_Target1::Bind(TypeBuilder<Follow_Target1>& t) {
    t.field("Lerp_Speed", &Follow_Target1::Lerp_Speed)
        .field("target_1", &Follow_Target1::target_1)
        .field("target_2", &Follow_Target1::target_2)
        .field("offset_t1", &Follow_Target1::offset_t1)
        .field("offset_t2", &Follow_Target1::offset_t2)
        .field("Target", &Follow_Target1::Target)
        .field("isLoop", &Follow_Target1::isLoop)
        .field("singleTargetOffset", &Follow_Target1::singleTargetOffset)
        .field("singleOffset", &Follow_Target1::singleOffset)
        .op<Transform*>("AssignTarget", &Follow_Target1::AssignTarget)
        .op<Transform*>("AssignTarget1", &Follow_Target1::AssignTarget1)
        .op<Transform*>("AssignTarget2", &Follow_Target1::AssignTarget2)
        .op<bool>("SingleObject", &Follow_Target1::SingleObject)
        .op("SingleTarget", &Follow_Target1::SingleTarget)
        .op("MultipleTarget", &Follow_Target1::MultipleTarget);
}
