/*
 * Turns the local centre and sizes of each collider kind into a world-space shape, and finds the
 * rigid body a collider belongs to. Shapes are worked out from the transform on every call and not
 * cached here. Scale enters as absolute values, so a mirrored object still gets a shape of
 * positive size.
 */
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    // Disabled bodies are returned too.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (Rigidbody* body = World::As<Rigidbody>(*c)) return body;
    return nullptr;
}

void Collider::Bind(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    return WorldBox{t.TransformPoint(center), t.rotation(), glm::abs(size) * AbsScale(t) * 0.5f};
}

void BoxCollider::Bind(TypeBuilder<BoxCollider>& t) { t.base<Collider>().field("size", &BoxCollider::size); }

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vector3 s = AbsScale(t);
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1, 2, 3) becomes 1.5.
    return WorldSphere{t.TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z})};
}

void SphereCollider::Bind(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("radius", &SphereCollider::radius);
}

// The radius scales with the larger of the two cross axes, the length with the long one.
WorldShape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    const Vector3 s = AbsScale(t);
    // An authored direction outside 0 to 2 would index past the vector.
    const int axis = std::clamp(direction, 0, 2);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(radius) * across;
    // Height includes both caps: height 2 and radius 0.5 at scale 1 leave 0.5 each side of the
    // centre. If the radius exceeds half the height, the ends coincide and the capsule is a
    // sphere.
    const float halfLine = std::max(0.0f, std::fabs(height) * s[axis] * 0.5f - r);
    Vector3 local(0, 0, 0);
    local[axis] = 1;
    const Vector3 along = t.rotation() * local;
    const Vector3 c = t.TransformPoint(center);
    return WorldCapsule{c - along * halfLine, c + along * halfLine, r};
}

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
