/*
 * Turns pointer presses into object movement through DragGrab, which records a depth and an offset
 * at the press and reapplies them on each drag call. Drag_3d_Objects splits a release in two:
 * OnMouseUp only notes the physics time, and a later Update fires the event if dragging is still
 * allowed. Drag_Object has no such delay; its inUse_ flag alone decides whether LateUpdate pulls
 * it to the dock.
 */
#include "interactions/drag_objects.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/physics/camera_rays.h"
#include "platform/render/camera.h"

using namespace engine;

namespace {
// The z component carries the distance in front of the camera at which the pointer is placed in
// the world.
Vector3 PointerAt(float depth) {
    const Vector2 p = Input::mousePosition();
    return {p.x, p.y, depth};
}
}  // namespace

bool DragGrab::Take(const Transform& object) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 position = object.position();
    // Has to come before the offset, which uses this depth. If the object is at x 2 and the
    // pointer maps to 1.5, the offset is 0.5; a pointer later at 3 puts the object at 3.5.
    screenPoint = WorldToScreenPointUnclipped(*camera, position);
    offset = position - ScreenToWorldPoint(*camera, PointerAt(screenPoint.z));
    return true;
}

void DragGrab::Follow(Transform& object) const {
    const Camera* camera = Camera::main();
    if (!camera) return;
    object.SetPosition(ScreenToWorldPoint(*camera, PointerAt(screenPoint.z)) + offset);
}

// ---- Drag_3d_Objects ----

void Drag_3d_Objects::Start() { defaultPosition_ = transform().position(); }

// A release noted at step time 4.00 waits while the clock still reads 4.00 and finishes once it is
// later. That comes before the glide, so a canReturn change made by the release event counts in
// this same frame.
void Drag_3d_Objects::Update() {
    // Updates run after the frame's physics steps, so a later step time means the
    // triggers have seen where the part was let go.
    if (releasePending_ && Time::fixedTime() > releasedAtStep_) FinishRelease();
    if (canReturn) transform().SetPosition(Lerp(transform().position(), defaultPosition_, speed * Time::deltaTime()));
}

// The grab is taken even with dragging off, so if canDrag is turned on during the press, the drag
// starts from a current offset.
void Drag_3d_Objects::OnMouseDown() {
    if (releasePending_) FinishRelease();  // the earlier press ends before this one begins
    if (canDrag) mouseDownEvent.Invoke();
    TakeGrab();  // after the event: a move the event makes is part of the grab
}

void Drag_3d_Objects::OnMouseDrag() {
    if (canDrag) grab_.Follow(transform());
}

void Drag_3d_Objects::OnMouseUp() {
    if (!canDrag) return;
    releasePending_ = true;
    releasedAtStep_ = Time::fixedTime();
}

void Drag_3d_Objects::FinishRelease() {
    // Cleared before the event, so a handler does not find this release still pending.
    releasePending_ = false;
    if (canDrag) mouseUpEvent.Invoke();  // not when a target took the part meanwhile
}

// A release still waiting is dropped without its event.
void Drag_3d_Objects::OnDisable() {
    releasePending_ = false;
    ShowTouchable(*this, false);
}

void Drag_3d_Objects::ChangeTarget(Transform& target) {
    // Copies the position once; a target that moves later does not take the home with it. The part
    // itself travels there in Update, if canReturn is set.
    defaultPosition_ = target.position();
    canDrag = false;
}

// With the pointer unchanged between the two calls, the part stays where it is. canDrag is not
// consulted.
void Drag_3d_Objects::A() {
    TakeGrab();
    grab_.Follow(transform());
}

void Drag_3d_Objects::TakeGrab() {
    if (!grab_.Take(transform())) Debug::LogError("Drag_3d_Objects on " + gameObject().Path() + ": no main camera to drag with");
}

void Drag_3d_Objects::Bind(TypeBuilder<Drag_3d_Objects>& t) {
    t.field("mouseDownEvent", &Drag_3d_Objects::mouseDownEvent)
        .field("mouseUpEvent", &Drag_3d_Objects::mouseUpEvent)
        .field("canDrag", &Drag_3d_Objects::canDrag)
        .field("canReturn", &Drag_3d_Objects::canReturn)
        .field("speed", &Drag_3d_Objects::speed)
        .op<Transform&>("ChangeTarget", &Drag_3d_Objects::ChangeTarget)
        .op<bool>("CanReturn", &Drag_3d_Objects::CanReturn)
        .op<bool>("CanDrag", &Drag_3d_Objects::CanDrag)
        .op("A", &Drag_3d_Objects::A);
}

// ---- Drag_Object ----

void Drag_Object::Start() {
    // Docking keeps using this camera, while a drag asks for the main camera on each call.
    cam_ = Camera::main();
    if (!cam_) Debug::LogError("Drag_Object on " + gameObject().Path() + ": no main camera to dock to");
}

// Late, so the dock follows wherever the camera went this frame.
void Drag_Object::LateUpdate() {
    const Camera* camera = cam_.get();
    if (inUse_ || !camera) return;
    const Vector3 dock = ViewportToWorldPoint(*camera, Screen_Offset);
    // A share of the remaining distance: time 10 and a frame of 0.02 s cover 20%.
    transform().SetPosition(Lerp(transform().position(), dock, time * Time::deltaTime()));
}

void Drag_Object::OnMouseDown() {
    // Set before the event so handlers see the tool as held. The press stops the docking even when
    // canDrag is off.
    inUse_ = true;
    eventDownTask.Invoke();
    if (!grab_.Take(transform())) Debug::LogError("Drag_Object on " + gameObject().Path() + ": no main camera to drag with");
}

void Drag_Object::OnMouseDrag() {
    if (canDrag) grab_.Follow(transform());
}

void Drag_Object::OnMouseUp() {
    // inUse_ stays true, so the dock does not pull the tool back until a release with
    // mouseUpControl set.
    if (!mouseUpControl) return;  // stays where it was dropped, still held
    inUse_ = false;
    eventUpTask.Invoke();
}

void Drag_Object::ChangeRotation(Transform& target) { transform().SetRotation(target.rotation()); }

void Drag_Object::Bind(TypeBuilder<Drag_Object>& t) {
    t.field("eventDownTask", &Drag_Object::eventDownTask)
        .field("eventUpTask", &Drag_Object::eventUpTask)
        .field("canDrag", &Drag_Object::canDrag)
        .field("Screen_Offset", &Drag_Object::Screen_Offset)
        .field("time", &Drag_Object::time)
        .field("mouseUpControl", &Drag_Object::mouseUpControl)
        .op<Transform&>("ChangeRotation", &Drag_Object::ChangeRotation)
        .op<bool>("CanDrag", &Drag_Object::CanDrag)
        .op<bool>("MouseUpControl", &Drag_Object::MouseUpControl);
}
