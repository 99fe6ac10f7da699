/*
 * Moves the plunger from two sides that take turns: mouse callbacks while a press is held, and an
 * ease back to start_pos in Update otherwise. inUse_ is the switch between them. Each drag
 * callback measures from the pointer position the previous callback stored, so the press has to
 * record one first.
 */
#include "interactions/injection_drag.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"

using namespace engine;

namespace {
Vector3 Pointer() {
    const Vector2 p = Input::mousePosition();
    return {p.x, p.y, 0};
}
}  // namespace

void InjectionDrag::Start() {
    last_yPos_ = Down_Val;
    // Without its markers the plunger has no track: say which one is missing and stay put.
    for (const auto& [name, marker] : {std::pair{"start_pos", &start_pos}, std::pair{"end_pos", &end_pos}})
        if (!*marker) Debug::LogError("InjectionDrag on " + gameObject().Path() + ": " + name + " is not set");
}

void InjectionDrag::Update() {
    if (inUse_ || !HasMarkers()) return;
    Transform& t = transform();
    // Covers a share of the remaining way, so the return slows near start_pos: Speed 5 in a 0.02 s
    // frame closes 10% of the gap.
    t.SetLocalPosition(Lerp(t.localPosition(), start_pos->localPosition(), Time::deltaTime() * Speed));
}

void InjectionDrag::OnMouseDown() {
    lastMousePos_ = Pointer();
    Debug::Log("P " + FormatVector3(lastMousePos_));
    inUse_ = true;
}

void InjectionDrag::OnMouseDrag() {
    if (!HasMarkers()) return;
    const Vector3 pointer = Pointer();
    const float delta = lastMousePos_.y - pointer.y;  // positive when the finger moves down
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    float y = local.y + delta * dragSpeed * Time::deltaTime();
    // start_pos is the lower bound, so it must have the smaller local y.
    y = Clamp(y, start_pos->localPosition().y, end_pos->localPosition().y);
    t.SetLocalPosition({local.x, y, local.z});
    lastMousePos_ = pointer;
    if (y > last_yPos_) last_yPos_ = y;
    // Measured from the farthest point, so pulling back leaves it unchanged: a farthest y of 2
    // with the end at 5 gives -3.
    distance_ = last_yPos_ - end_pos->localPosition().y;
    Debug::LogEveryFrame("Distance = " + FormatFloat(distance_));
}

void InjectionDrag::OnMouseUp() { inUse_ = false; }

void InjectionDrag::Bind(TypeBuilder<InjectionDrag>& t) {
    t.field("dragSpeed", &InjectionDrag::dragSpeed)
        .field("Down_Val", &InjectionDrag::Down_Val)
        .field("Speed", &InjectionDrag::Speed)
        .field("start_pos", &InjectionDrag::start_pos)
        .field("end_pos", &InjectionDrag::end_pos);
}
