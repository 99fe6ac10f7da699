/*
 * Stateless helpers for posing transforms, smoothing values over time and picking the nearest
 * object. The LookAt overloads share TurnOnly for the target rotation and differ in whether they
 * apply it at once or by a fraction, while the nearest-object overloads all end in the Closest
 * template.
 */
#include "level_runtime/orv_methods.h"

#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace Orv {

using engine::Transform;
using engine::Vector3;

void OrvMethods::Align(Transform& target, const Transform& AlighTo) {
    target.SetPositionAndRotation(AlighTo.position(), AlighTo.rotation());
}

float OrvMethods::Damp(float source, float target, float speed, float dt) {
    // The exponent makes the result independent of frame rate for a fixed target: two steps of
    // dt/2 land where one step of dt does. With speed 15 and dt 0.02 the factor is 1 - e^-0.3,
    // about 0.26.
    return engine::Lerp(source, target, 1.0f - std::exp(-speed * dt));
}

Vector3 OrvMethods::Damp(const Vector3& source, const Vector3& target, float speed, float dt) {
    return engine::Lerp(source, target, 1.0f - std::exp(-speed * dt));
}

// Dropping x and z from the full look rotation leaves only its turn about the vertical, so a
// target above or below does not tilt the object.
engine::Quaternion OrvMethods::TurnOnly(const Vector3& target, const Transform& t) {
    engine::Quaternion look = engine::LookRotation(target - t.position());
    look.x = 0;
    look.z = 0;
    return look;  // not re-normalised here; setting a rotation normalises it
}

void OrvMethods::LookAt(const Vector3& target, Transform& t) { t.SetRotation(TurnOnly(target, t)); }

void OrvMethods::LookAt(const Vector3& target, Transform& t, float Smoothness) {
    // Same smoothing factor as Damp, so repeated calls close in on the target direction at a rate
    // that does not depend on frame length.
    const float factor = 1.0f - std::exp(-engine::Time::deltaTime() * Smoothness);
    t.SetRotation(engine::Slerp(t.rotation(), TurnOnly(target, t), factor));
}

namespace {
// `positionOf` maps an element to its Transform, which lets one loop serve both transforms and
// components. Elements are dereferenced unchecked, so the list must hold no null pointers.
template <class Items, class PositionOf>
Transform* Closest(const Items& items, const Vector3& from, PositionOf positionOf) {
    Transform* best = nullptr;
    // Starting from infinity lets the first element at a finite distance win, and leaves the
    // result null for an empty list.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto* item : items) {
        Transform& t = positionOf(*item);
        const float d = engine::Distance(t.position(), from);
        if (d < bestDistance) {  // only strictly nearer replaces: the earliest of equals wins
            bestDistance = d;
            best = &t;
        }
    }
    return best;
}
}  // namespace

Transform* OrvMethods::GetClosestTranfrom(const std::vector<Transform*>& obj, const Transform& from) {
    return GetClosestTranfrom(obj, from.position());
}

Transform* OrvMethods::GetClosestTranfrom(const std::vector<Transform*>& obj, const Vector3& from) {
    return Closest(obj, from, [](Transform& t) -> Transform& { return t; });
}

Transform* OrvMethods::GetClosestTranfrom(const std::vector<engine::Component*>& obj, const Transform& from) {
    return Closest(obj, from.position(), [](engine::Component& c) -> Transform& { return c.transform(); });
}

}  // namespace Orv
