#pragma once
// The plunger of an injection: vertical finger movement pushes it along its
// local vertical axis between two sibling markers, and it springs back to the
// start marker whenever it is let go. The farthest point reached is kept, and
// its distance from the end marker goes to the log on every drag frame.

#include "interactions/touchable.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"

class InjectionDrag : public engine::Component {
public:
    float dragSpeed = 1;  // travel per pixel of finger movement, per second of frame time
    float Down_Val = 0;   // where the farthest point starts
    float Speed = 0;      // share of the way back covered per second
    engine::Handle<engine::Transform> start_pos;
    engine::Handle<engine::Transform> end_pos;

    float last_yPos() const { return last_yPos_; }
    float distance() const { return distance_; }
    bool inUse() const { return inUse_; }

    static void Bind(engine::TypeBuilder<InjectionDrag>& t);

protected:
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnMouseEnter() override { ShowTouchable(*this, true); }
    void OnMouseExit() override { ShowTouchable(*this, false); }
    void OnDisable() override { ShowTouchable(*this, false); }

private:
    bool HasMarkers() const { return start_pos && end_pos; }

    engine::Vector3 lastMousePos_{0, 0, 0};
    float last_yPos_ = 0;
    bool inUse_ = false;
    float distance_ = 0;
};
