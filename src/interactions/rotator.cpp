/*
 * Drives transforms by time-scaled steps. Rotator eases its world position, and optionally its
 * rotation, towards the pose that pointer selects; ChangeTarget merely sets that flag and the next
 * FixedUpdate acts on it. Axis_rotator adds up angles each frame and writes them as local Euler
 * angles.
 */
#include "interactions/rotator.h"

#include "platform/core/time.h"
#include "platform/math/mathf.h"

using namespace engine;

namespace {
// The engine's vector equality: closer than 0.00001.
bool SamePosition(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}
}  // namespace

void Rotator::FixedUpdate() {
    target = pointer ? end : start;
    if (!target) return;
    // A share of the remaining way, not a constant pace: speed 0.5 over a 0.02 s step closes 1% of
    // the gap, so arrival is gradual.
    const float factor = speed * Time::deltaTime();
    Transform& self = transform();
    self.SetPosition(Lerp(self.position(), target->position(), factor));
    if (controlRotation) self.SetRotation(Lerp(self.rotation(), target->rotation(), factor));
    // Compares with end whichever way the object is heading. An empty list leaves endEventCall
    // set, so it is not used up by an arrival nobody hears.
    if (end && endEventCall && !endEvent.empty() && SamePosition(self.position(), end->position())) {
        endEventCall = false;
        endEvent.Invoke();
    }
}

void Rotator::Bind(TypeBuilder<Rotator>& t) {
    t.field("start", &Rotator::start)
        .field("end", &Rotator::end)
        .field("speed", &Rotator::speed)
        .field("pointer", &Rotator::pointer)
        .field("controlRotation", &Rotator::controlRotation)
        .field("endEvent", &Rotator::endEvent)
        .op<bool>("ChangeTarget", &Rotator::ChangeTarget);
}

void Axis_rotator::Update() {
    const float dt = Time::deltaTime();
    // The angles build up from zero, so the first Update replaces the authored local rotation. A
    // speed of 90 adds 1.8 degrees in a 0.02 s frame.
    yf += Yspeed * dt;
    xf += Xspeed * dt;
    zf += Zspeed * dt;
    transform().SetLocalEulerAngles({xf, yf, zf});
}

void Axis_rotator::Bind(TypeBuilder<Axis_rotator>& t) {
    t.field("Xspeed", &Axis_rotator::Xspeed).field("Yspeed", &Axis_rotator::Yspeed).field("Zspeed", &Axis_rotator::Zspeed);
}
