/*
 * Moves the content by changing its anchoredPosition, once a frame in LateUpdate: first the
 * pointer, then, if no drag is on, the wheel and the glide. A press turns into a drag in
 * FollowPointer, and the speed measured while dragging is what Glide carries on with after the
 * release. Bounds are compared in screen pixels but positions and velocity are kept in layout
 * units, with PixelsPerUnit converting between them. Handlers and listeners run in the middle of
 * this and may clear content, which is why it is tested again after them.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// How far an elastic edge gives when pulled `overStretching` past it.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The give grows ever more slowly and stays below viewSize: 100 past the edge of a 400 view
    // gives about 48.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Sign(overStretching);
}

}  // namespace

Rect ScrollRect::ViewBounds() const {
    if (const RectTransform* view = viewport.get()) return view->ScreenRect();
    const auto* own = gameObject().GetComponent<RectTransform>();
    return own ? own->ScreenRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform& c = *content;
    Rect bounds = c.ScreenRect();
    if (!fitContentToChildren) return bounds;
    bool first = true;
    for (std::size_t i = 0; i < c.transform().childCount(); ++i) {
        const Object& child = c.transform().GetChild(i).gameObject();
        const auto* rt = child.GetComponent<RectTransform>();
        if (!rt || !child.activeSelf()) continue;
        // The first active child replaces the content's own rectangle instead of joining it; with
        // no such child the own rectangle stays and is padded.
        bounds = first ? rt->ScreenRect() : Union(bounds, rt->ScreenRect());
        first = false;
    }
    const Vector2 pad = contentPadding * PixelsPerUnit();
    return {bounds.x - pad.x, bounds.y - pad.y, bounds.width + 2 * pad.x, bounds.height + 2 * pad.y};
}

// Measures the scale by moving the content one unit, reading its rectangle again and moving it
// back, so every scale above it is included. Under a canvas scaled by 2 this gives (2, 2). An axis
// can come out as 0, so callers test it before dividing.
Vector2 ScrollRect::PixelsPerUnit() const {
    RectTransform& c = *content;
    const Rect before = c.ScreenRect();
    c.anchoredPosition += Vector2(1, 1);
    const Rect after = c.ScreenRect();
    c.anchoredPosition -= Vector2(1, 1);
    return {after.x - before.x, after.y - before.y};
}

// Both `delta` and the result are layout units, and content must be set. The result is the
// correction to add after the move, 0 on an axis that is in bounds, locked or without scale.
Vector2 ScrollRect::OffsetToBounds(Vector2 delta) const {
    if (movementType == MovementType::Unrestricted) return {0, 0};
    const Vector2 ppu = PixelsPerUnit();
    const Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    const Vector2 pivot = content->pivot;
    // Content smaller than the view keeps to its pivot's side of the view.
    if (bounds.width < view.width) {
        // The bounds are widened to the view's size, with the spare room shared out by the pivot.
        // Content 300 wide in a 400 view has 100 to spare: pivot 0 lines up the left edges, 1 the
        // right edges, 0.5 centres it.
        const float excess = view.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = view.width;
    }
    if (bounds.height < view.height) {
        const float excess = view.height - bounds.height;
        bounds.y -= excess * pivot.y;
        bounds.height = view.height;
    }
    // Content from 0 to 1000 in a view from 0 to 400: moved by 30 it leaves a gap at the low edge
    // and gets -30; moved by -650 it ends at 350 and gets 50.
    const auto axis = [](float min, float max, float viewMin, float viewMax) {
        if (min > viewMin) return viewMin - min;
        if (max < viewMax) return viewMax - max;
        return 0.0f;
    };
    const Vector2 moved = delta * ppu;
    Vector2 offset{0, 0};
    if (horizontal && ppu.x != 0)
        offset.x = axis(bounds.x + moved.x, bounds.x + bounds.width + moved.x, view.x, view.x + view.width) / ppu.x;
    if (vertical && ppu.y != 0)
        offset.y = axis(bounds.y + moved.y, bounds.y + bounds.height + moved.y, view.y, view.y + view.height) / ppu.y;
    return offset;
}

bool ScrollRect::PressIsOnView(Vector2 point) const {
    if (!ViewBounds().Contains(point)) return false;
    UiEvents* ui = UiEvents::Of(Engine::Current());
    const Object* hit = ui ? ui->HitTest(point) : nullptr;
    // The hit has to belong to this view's tree, so a widget lying over the view keeps its press.
    // Without a UiEvents the rectangle alone decides.
    return !ui || (hit && hit->transform().IsChildOf(transform()));
}

PointerEventData ScrollRect::EventAt(Vector2 pointer) const {
    PointerEventData data;
    data.position = pointer;
    data.pressPosition = pressStart_;
    // The whole way since the drag's starting point, not the step since the last frame.
    data.delta = pointer - pointerStart_;
    data.pressed = &gameObject();
    return data;
}

template <class Fn>
void ScrollRect::Deliver(Fn call) {
    // Handles are collected before any call, because a handler may add, remove or disable
    // components; each one is looked up again just before its turn.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<ScrollHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<ScrollHandler*>(c));
    }
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling still reports its end to the listeners.
    if (dragging_) onEndDrag.Invoke();
    pressHeld_ = dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    FollowPointer();
    if (!dragging_ && content) {
        if (const Vector2 notches = Engine::Current().input().mouseScrollDelta(); notches != Vector2(0, 0))
            Wheel(notches);
        Glide(dt);
    }
    if (!content) return;
    const Vector2 position = content->anchoredPosition;
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        const Vector2 measured = (position - previousPosition_) / dt;
        // Blends toward the latest speed to even out jitter: a frame of 1/60 s counts for one
        // sixth, and one of 0.1 s or longer replaces the old value.
        velocity_ = velocity_ + (measured - velocity_) * std::min(dt * 10, 1.0f);
    }
    // Compares whole frames, so drag, wheel and glide together raise one event, and a move made by
    // other code counts too. The first frame only records the position.
    if (hasPrevious_ && position != previousPosition_) onValueChanged.Invoke();
    previousPosition_ = position;
    hasPrevious_ = true;
}

void ScrollRect::FollowPointer() {
    const InputState& in = Engine::Current().input();
    const Vector2 pointer = in.mousePosition();
    if (!pressHeld_) {
        if (in.GetMouseButtonDown(0) && PressIsOnView(pointer)) {
            pressHeld_ = true;
            pressStart_ = pointer;
        }
        return;
    }
    if (!in.GetMouseButton(0)) {
        pressHeld_ = false;
        if (dragging_) EndDrag(pointer);
        return;
    }
    if (!dragging_) {
        // Travel along a locked axis is left out, so a vertical swipe never starts a drag in a
        // horizontal-only view.
        const Vector2 moved = Masked(pointer - pressStart_);
        if (std::hypot(moved.x, moved.y) < dragThreshold) return;
        BeginDrag(pointer);
    }
    if (content) DragTo(pointer);
}

void ScrollRect::BeginDrag(Vector2 pointer) {
    dragging_ = true;
    velocity_ = {0, 0};
    pointerStart_ = pressStart_;  // the content keeps to the finger from where it came down
    contentStart_ = content->anchoredPosition;
    // The press began as a possible click on a button in the content; now that it is a drag, that
    // click must not follow.
    if (UiEvents* ui = UiEvents::Of(Engine::Current())) ui->CancelClick();
    const PointerEventData data = EventAt(pointer);
    Deliver([&](ScrollHandler& h) { h.OnBeginDrag(data); });
    onBeginDrag.Invoke();
}

// Handlers hear of the drag before the content moves, so the first one sees where it started.
void ScrollRect::DragTo(Vector2 pointer) {
    const PointerEventData data = EventAt(pointer);
    Deliver([&](ScrollHandler& h) { h.OnDrag(data); });
    if (!content) return;
    const Vector2 ppu = PixelsPerUnit();
    const Vector2 moved = pointer - pointerStart_;
    const Vector2 units{ppu.x != 0 ? moved.x / ppu.x : 0, ppu.y != 0 ? moved.y / ppu.y : 0};
    // Worked out from the drag's start rather than added up per frame, so bringing the pointer
    // back brings the content back, even after pulling past an edge.
    Vector2 position = contentStart_ + Masked(units);
    // OffsetToBounds measures from where the content stands now, so it is given the difference to
    // the new position.
    const Vector2 offset = OffsetToBounds(position - content->anchoredPosition);
    if (movementType != MovementType::Unrestricted) position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        // The offset has already put the content at its edge; this lets it out again by the
        // softened amount. In a 400 unit view, an offset of -100 leaves it about 48 past the edge.
        if (offset.x != 0 && ppu.x != 0) position.x -= RubberDelta(offset.x, view.width / ppu.x);
        if (offset.y != 0 && ppu.y != 0) position.y -= RubberDelta(offset.y, view.height / ppu.y);
    }
    content->anchoredPosition = position;
}

void ScrollRect::EndDrag(Vector2 pointer) {
    // Cleared before the calls, so handlers already see dragging() as false, and LateUpdate goes
    // on to glide in this same frame.
    dragging_ = false;
    const PointerEventData data = EventAt(pointer);
    Deliver([&](ScrollHandler& h) { h.OnEndDrag(data); });
    onEndDrag.Invoke();
}

void ScrollRect::Glide(float dt) {
    if (!content || dt <= 0) return;
    const Vector2 offset = OffsetToBounds({0, 0});
    if (offset == Vector2(0, 0) && velocity_ == Vector2(0, 0)) return;
    Vector2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? position.x : position.y;
        float& v = axis == 0 ? velocity_.x : velocity_.y;
        const float o = axis == 0 ? offset.x : offset.y;
        if (movementType == MovementType::Elastic && o != 0) {
            // The spring takes over the glide's own velocity, so content that runs past an edge
            // slows and turns without a jump.
            p = SmoothDamp(p, p + o, v, elasticity, kInfinity, dt);
            if (std::fabs(v) < 1) v = 0;
        } else if (inertia) {
            // Raising the rate to dt makes the slowdown independent of frame rate: two steps of
            // half a second leave the same 0.135 as one of a full second.
            v *= std::pow(decelerationRate, dt);
            // The decay alone would never reach 0; cutting off the last unit per second lets Glide
            // return early once the content rests.
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
    }
    velocity_ = Masked(velocity_);
    if (movementType == MovementType::Clamped) position += OffsetToBounds(position - content->anchoredPosition);
    content->anchoredPosition = position;
}

void ScrollRect::Wheel(Vector2 notches) {
    if (!ViewBounds().Contains(Engine::Current().input().mousePosition())) return;
    bool taken = false;
    // OnScroll stands before the `||` so that every handler hears the wheel, even after one has
    // taken it.
    Deliver([&](ScrollHandler& h) { taken = h.OnScroll(notches) || taken; });
    if (taken) return;
    // A wheel that only turns scrolls a horizontal-only view sideways.
    Vector2 step{notches.x, -notches.y};
    if (horizontal && !vertical && std::fabs(notches.y) > std::fabs(notches.x)) step = {notches.y, 0};
    Vector2 position = content->anchoredPosition + Masked(step) * scrollSensitivity;
    // Elastic content may pass its edge here; the Glide that follows in LateUpdate starts pulling
    // it back.
    if (movementType == MovementType::Clamped) position += OffsetToBounds(position - content->anchoredPosition);
    content->anchoredPosition = position;
}

void ScrollRect::Bind(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("dragThreshold", &ScrollRect::dragThreshold)
        .field("fitContentToChildren", &ScrollRect::fitContentToChildren)
        .field("contentPadding", &ScrollRect::contentPadding)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .field("onBeginDrag", &ScrollRect::onBeginDrag)
        .field("onEndDrag", &ScrollRect::onEndDrag)
        .op("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
