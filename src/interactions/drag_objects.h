#pragma once
// Dragging parts and tools with a finger. Both components move their object on
// a plane facing the main camera at the depth it had when the press began, and
// keep the finger's offset from the object's centre.
//
// Drag_3d_Objects: a part with a home it glides back to while return is
// allowed; ChangeTarget moves the home onto a target and ends the dragging.
// Its release event waits for the next physics step, so a target the part was
// flicked into has seen it (and ended the dragging) before the release counts
// as a drop elsewhere.
// Drag_Object: a tool docked at a spot of the screen; it follows the camera
// while not held and flies back there after a release.

#include "interactions/touchable.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Where a press took hold of an object: its screen point (z the depth in front
// of the camera) and its offset from the world point under the finger.
struct DragGrab {
    engine::Vector3 screenPoint{0, 0, 0};
    engine::Vector3 offset{0, 0, 0};

    // Takes hold at the current pointer; false (nothing changed) without a main camera.
    bool Take(const engine::Transform& object);
    // Moves the object under the current pointer at the grab depth.
    void Follow(engine::Transform& object) const;
};

class Drag_3d_Objects : public engine::Component {
public:
    engine::EventList mouseDownEvent;
    engine::EventList mouseUpEvent;
    bool canDrag = true;
    bool canReturn = true;
    float speed = 0;  // share of the way home covered per second

    void ChangeTarget(engine::Transform& target);
    void CanReturn(bool status) { canReturn = status; }
    void CanDrag(bool status) { canDrag = status; }
    void A();  // a fresh grab at the pointer, no events

    const engine::Vector3& defaultPosition() const { return defaultPosition_; }
    const DragGrab& grab() const { return grab_; }

    static void Bind(engine::TypeBuilder<Drag_3d_Objects>& t);

protected:
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnMouseEnter() override { ShowTouchable(*this, canDrag); }
    void OnMouseExit() override { ShowTouchable(*this, false); }
    void OnDisable() override;

private:
    void TakeGrab();
    void FinishRelease();

    DragGrab grab_;
    engine::Vector3 defaultPosition_{0, 0, 0};
    bool releasePending_ = false;
    double releasedAtStep_ = 0;  // the physics clock when the press ended
};

class Drag_Object : public engine::Component {
public:
    engine::EventList eventDownTask;
    engine::EventList eventUpTask;
    bool canDrag = true;
    engine::Vector3 Screen_Offset{0, 0, 0};  // dock: viewport x, y and the distance in front of the camera
    float time = 10;                          // share of the way to the dock covered per second
    bool mouseUpControl = true;

    void ChangeRotation(engine::Transform& target);
    void CanDrag(bool status) { canDrag = status; }
    void MouseUpControl(bool status) { mouseUpControl = status; }

    bool inUse() const { return inUse_; }

    static void Bind(engine::TypeBuilder<Drag_Object>& t);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnMouseEnter() override { ShowTouchable(*this, canDrag); }
    void OnMouseExit() override { ShowTouchable(*this, false); }
    void OnDisable() override { ShowTouchable(*this, false); }

private:
    DragGrab grab_;
    bool inUse_ = false;
    engine::Handle<engine::Camera> cam_;
};
