#pragma once
// A scroll view: the player drags its content (a child rectangle) inside the
// viewport with the pointer (mouse or first touch) or turns the mouse wheel
// over it. After a drag the content glides on (inertia) and, past its edges,
// springs back (elastic) or stops there (clamped). A press that moves farther
// than the drag threshold becomes a drag, so buttons inside the content click
// only when they are tapped.
//
// The content's extent is its own rectangle, or, with fitContentToChildren,
// the rectangles of its active children plus contentPadding on each side, so
// a row of panels placed by code needs no size of its own.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"

namespace engine {

// Components on the scroll view's own object that want its drags and wheel.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // True when it used the wheel itself; the content then does not move.
    virtual bool OnScroll(Vector2 /*notches*/) { return false; }
};

class ScrollRect : public Component {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // empty: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 40;     // layout units per wheel notch
    float dragThreshold = 10;         // screen pixels a press moves before it is a drag
    bool fitContentToChildren = false;
    Vector2 contentPadding{0, 0};     // layout units beyond the children, each side
    EventList onValueChanged;         // the content moved
    EventList onBeginDrag;
    EventList onEndDrag;

    Vector2 velocity() const { return velocity_; }  // layout units per second
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {0, 0}; }
    // The content's screen rectangle as the bounds see it (children fitted, padded).
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    static void Bind(TypeBuilder<ScrollRect>& t);

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FollowPointer();
    void BeginDrag(Vector2 pointer);
    void DragTo(Vector2 pointer);
    void EndDrag(Vector2 pointer);
    void Glide(float dt);
    void Wheel(Vector2 notches);
    bool PressIsOnView(Vector2 point) const;
    // Screen pixels one layout unit of the content's position moves it.
    Vector2 PixelsPerUnit() const;
    // Layout units that bring the content, moved by `delta`, back inside its bounds.
    Vector2 OffsetToBounds(Vector2 delta) const;
    Vector2 Masked(Vector2 v) const { return {horizontal ? v.x : 0, vertical ? v.y : 0}; }
    template <class Fn>
    void Deliver(Fn call);
    PointerEventData EventAt(Vector2 pointer) const;

    bool pressHeld_ = false;
    bool dragging_ = false;
    Vector2 pressStart_{0, 0};
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 velocity_{0, 0};
    Vector2 previousPosition_{0, 0};
    bool hasPrevious_ = false;
};

template <>
struct EnumValues<ScrollRect::MovementType> : EnumUpTo<ScrollRect::MovementType::Clamped> {};

}  // namespace engine
