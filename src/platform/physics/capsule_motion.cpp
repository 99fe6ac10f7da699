/*
 * Moves a rigid body through static colliders as a capsule, in short hops with a push out of any
 * overlap after each. MoveBody gathers the obstacles once for the whole step, and PushOut measures
 * the capsule against them with CapsulePenetration, shifts the transform and removes the velocity
 * that runs into the surface. The penetration tests reduce each pair of shapes to two closest
 * points and a combined radius, with a special case for a capsule axis inside a box. Normals point
 * from the obstacle towards the capsule.
 */
#include "platform/physics/capsule_motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"

namespace engine {

namespace {

constexpr float kSkin = 1e-4f;    // overlaps shallower than this count as touching
constexpr int kMaxSubsteps = 32;  // caps the cost of a body thrown very fast
// One push can drive the capsule into a neighbour, as in a corner, so each hop gets several tries.
constexpr int kPushesPerMove = 4;

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length, a capsule that is really a sphere, gives its start point.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// The closest points of two segments (standard clamped solution).
std::pair<Vector3, Vector3> ClosestBetweenSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                                                   const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    // Segments shorter than about a millionth of a unit are treated as points, which keeps the
    // divisions below away from zero.
    if (a <= 1e-12f && e <= 1e-12f) return {p1, p2};
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // A zero denominator means parallel segments, where the search can start from s = 0.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // t fell outside its segment, so it is fixed at the end and s is worked out again for
            // that end point.
            if (t < 0) t = 0, s = std::clamp(-c / a, 0.0f, 1.0f);
            else if (t > 1) t = 1, s = std::clamp((b - c) / a, 0.0f, 1.0f);
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

// `reach` is the sum of the two radii: points 0.75 apart with reach 1 overlap by 0.25. Exact
// touching is no overlap. When the points coincide there is no direction to take, so the fallback
// is used.
std::optional<Penetration> FromPoints(const Vector3& onCapsuleAxis, const Vector3& onShape, float reach,
                                      const Vector3& fallbackNormal) {
    const Vector3 between = onCapsuleAxis - onShape;
    const float d = glm::length(between);
    if (d >= reach) return std::nullopt;
    return Penetration{d > 1e-6f ? between / d : fallbackNormal, reach - d};
}

std::optional<Penetration> AgainstBox(const WorldCapsule& c, const WorldBox& box) {
    // In the box's own frame the nearest box point is a simple clamp; normals are rotated back
    // before they are returned.
    const Quaternion toLocal = glm::inverse(box.rotation);
    const Vector3 a = toLocal * (c.a - box.center), b = toLocal * (c.b - box.center);
    const Vector3& h = box.halfExtents;
    const auto clampToBox = [&](const Vector3& p) { return glm::clamp(p, -h, h); };
    const auto distance = [&](float t) {
        const Vector3 p = a + (b - a) * t;
        return glm::length(p - clampToBox(p));
    };
    // Distance to a convex box is convex along the segment: a ternary search finds its least.
    float lo = 0, hi = 1;
    // Each round keeps two thirds of the range, so 40 rounds narrow it to about a ten-millionth of
    // the segment.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (distance(m1) <= distance(m2)) hi = m2;
        else lo = m1;
    }
    const Vector3 p = a + (b - a) * ((lo + hi) * 0.5f);
    const Vector3 q = clampToBox(p);
    if (glm::length(p - q) > 1e-6f) {
        auto pen = FromPoints(p, q, c.radius, Vector3(0, 1, 0));
        if (pen) pen->normal = box.rotation * pen->normal;
        return pen;
    }
    // The axis runs inside the box: out through the nearest face.
    int axis = 0;
    // For half extents (1, 2, 3) and a point at (0.8, 0, 0) the +x face is nearest, 0.2 away. With
    // radius 0.5 the depth is 0.7, enough to bring that point a full radius outside the face.
    float least = kInfinity;
    for (int i = 0; i < 3; ++i)
        if (const float depth = h[i] - std::fabs(p[i]); depth < least) least = depth, axis = i;
    Vector3 n(0, 0, 0);
    n[axis] = p[axis] < 0 ? -1.0f : 1.0f;
    return Penetration{box.rotation * n, least + c.radius};
}

// Static: no rigid body, or a kinematic one that code moves.
bool IsStaticFor(const Collider& other, const Rigidbody& self) {
    if (other.isTrigger) return false;
    const Rigidbody* body = other.attachedRigidbody();
    // Other moving bodies are left out, and so are the body's own colliders, which would otherwise
    // push it away from itself.
    return body != &self && (!body || body->isKinematic || !body->isActiveAndEnabled());
}

// Only the first enabled capsule that is not a trigger takes part in the motion; null tells
// MoveBody to skip collisions.
CapsuleCollider* SolidCapsule(const Rigidbody& body) {
    for (CapsuleCollider* c : body.gameObject().GetComponents<CapsuleCollider>())
        if (c->isActiveAndEnabled() && !c->isTrigger) return c;
    return nullptr;
}

// The static colliders the capsule can meet on its way along `travel`: one
// query for the whole step, not one per hop.
std::vector<const Collider*> Obstacles(const Rigidbody& body, const CapsuleCollider& capsule, const Vector3& travel) {
    // A sphere around the middle of the path covers both ends. With radius 1 and travel 4 it has
    // radius 3 about the midpoint, reaching from 1 behind the start to 1 past the end, plus the
    // skin.
    const WorldSphere reach = BoundingSphere(capsule.worldShape());
    std::vector<const Collider*> found;
    for (const Handle<Collider>& h :
         Physics::OverlapSphere(reach.center + travel * 0.5f, reach.radius + glm::length(travel) * 0.5f + kSkin,
                                LayerMask::Everything(), QueryTriggerInteraction::Ignore))
        if (const Collider* c = h.get(); c && IsStaticFor(*c, body)) found.push_back(c);
    return found;
}

// Pushes the capsule out of what it overlaps, deepest first.
void PushOut(Rigidbody& body, const CapsuleCollider& capsule, const std::vector<const Collider*>& obstacles) {
    Transform& t = body.transform();
    for (int i = 0; i < kPushesPerMove; ++i) {
        // Read again on each pass, because the last push moved the capsule.
        const WorldCapsule shape = std::get<WorldCapsule>(capsule.worldShape());
        std::optional<Penetration> deepest;
        for (const Collider* other : obstacles) {
            if (auto pen = CapsulePenetration(shape, other->worldShape()); pen && pen->depth > kSkin)
                if (!deepest || pen->depth > deepest->depth) deepest = pen;
        }
        if (!deepest) return;
        Vector3 push = deepest->normal * deepest->depth;
        // The freeze flags for x, y and z are consecutive bits, so shifting the x flag by the axis
        // number selects the right one.
        for (int axis = 0; axis < 3; ++axis)
            if (body.constraints & (kFreezePositionX << axis)) push[axis] = 0;
        // Frozen axes can leave nothing to push with, and another pass would only find the same
        // overlap.
        if (glm::dot(push, push) < kSkin * kSkin) return;
        t.SetPosition(t.position() + push);
        const float into = glm::dot(body.velocity, deepest->normal);
        // Only the part heading into the surface goes, so the body slides: velocity (3, -2, 0) on
        // a floor with normal (0, 1, 0) becomes (3, 0, 0).
        if (into < 0) body.velocity -= deepest->normal * into;
    }
}

}  // namespace

// Returns the way out for the capsule and how far, or nothing when the shapes are apart or just
// touching.
std::optional<Penetration> CapsulePenetration(const WorldCapsule& capsule, const WorldShape& shape) {
    const Vector3 up(0, 1, 0);  // the way out of a shape centred on the axis
    return std::visit(
        [&](const auto& s) -> std::optional<Penetration> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, WorldBox>) {
                return AgainstBox(capsule, s);
            } else if constexpr (std::is_same_v<S, WorldSphere>) {
                // A sphere needs only the point of the capsule's axis nearest to its centre.
                return FromPoints(ClosestOnSegment(capsule.a, capsule.b, s.center), s.center, capsule.radius + s.radius, up);
            } else {
                const auto [p, q] = ClosestBetweenSegments(capsule.a, capsule.b, s.a, s.b);
                return FromPoints(p, q, capsule.radius + s.radius, up);
            }
        },
        shape);
}

void MoveBody(Rigidbody& body, const Vector3& travel) {
    Transform& t = body.transform();
    const CapsuleCollider* capsule = SolidCapsule(body);
    // Without a solid capsule the body goes the full distance and passes through everything.
    if (!capsule) {
        t.SetPosition(t.position() + travel);
        return;
    }
    const float radius = std::get<WorldCapsule>(capsule->worldShape()).radius;
    const float length = glm::length(travel);
    // Hops are at most half a radius long, so the capsule does not jump over thin obstacles:
    // radius 0.5 and travel 1 give 4 hops. Beyond 32 hops, 8 units at that radius, they get
    // longer. Zero travel still makes one hop.
    const int moves = std::clamp(static_cast<int>(std::ceil(length / std::max(radius * 0.5f, 1e-3f))), 1, kMaxSubsteps);
    const std::vector<const Collider*> obstacles = Obstacles(body, *capsule, travel);
    PushOut(body, *capsule, obstacles);  // code may have moved it into something since the last step
    Vector3 left = travel;
    for (int i = 0; i < moves; ++i) {
        // A push that took away velocity also shortens what is left of this step.
        const Vector3 move = left / static_cast<float>(moves - i);
        // Kept so that the push can be told apart from the hop itself.
        const Vector3 before = t.position();
        t.SetPosition(before + move);
        PushOut(body, *capsule, obstacles);
        left -= move;
        const Vector3 pushed = t.position() - before - move;
        const float pushedLength = glm::length(pushed);
        if (pushedLength > 0) {
            const Vector3 n = pushed / pushedLength;
            // The remaining travel loses its part against the push, as the velocity did. Later
            // hops then run along the wall instead of pressing into it again.
            const float into = glm::dot(left, n);
            if (into < 0) left -= n * into;
        }
    }
}

}  // namespace engine
