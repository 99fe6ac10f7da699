/*
 * Answers two questions about boxes, spheres and capsules in world space: where a ray enters one,
 * and whether two of them touch. Both public tests pick the geometry by the shapes' actual types
 * through std::visit. The overlap test compares bounding spheres first, then runs the exact test
 * for the pair, which comes down to closest points, segment distances or separating axes. No state
 * is kept between calls. Ray directions and box rotations must be of unit length, as the conjugate
 * stands in for the inverse rotation.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

namespace {

// Divisors below this count as zero: squared lengths, the denominator for two segments, a ray's
// component along a box axis.
constexpr float kTiny = 1e-12f;

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < kTiny) return a;
    // Clamping t keeps the result between the ends: for a = (0, 0, 0), b = (4, 0, 0) and p = (6,
    // 1, 0), t is 24 / 16 = 1.5, cut to 1, which gives b.
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Clamps p in the box's own frame. A point inside comes back as itself (up to rounding), so its
// distance is 0.
Vector3 ClosestOnBox(const Vector3& p, const WorldBox& box) {
    const Vector3 local = glm::conjugate(box.rotation) * (p - box.center);
    const Vector3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
    return box.center + box.rotation * clamped;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points of both).
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a < kTiny && e < kTiny) return glm::dot(r, r);
    // The first segment is a point, so only the place on the second is left to find.
    if (a < kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e < kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // The best s for the endless second line. Parallel segments have a denominator near 0
            // and no single best s, so 0 is taken and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // A t outside the second segment is pinned to that end, and s is worked out again for
            // that end point; the old s belonged to a point no longer used.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// The distance from a point of the segment to a box is convex along the segment.
float SegmentBoxDistance(const Vector3& a, const Vector3& b, const WorldBox& box) {
    const auto at = [&](float t) {
        const Vector3 p = a + (b - a) * t;
        return glm::length(p - ClosestOnBox(p, box));
    };
    // Ternary search: each round drops a third that cannot hold the minimum, so 60 rounds leave
    // about (2/3)^60, or 3e-11, of the segment.
    float lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2)) hi = m2;
        else lo = m1;
    }
    return std::min({at(0), at(1), at((lo + hi) / 2)});
}

std::array<Vector3, 3> Axes(const Quaternion& q) {
    return {q * Vector3(1, 0, 0), q * Vector3(0, 1, 0), q * Vector3(0, 0, 1)};
}

// Separating axis test over the 15 candidate axes.
bool BoxesOverlap(const WorldBox& a, const WorldBox& b) {
    const auto axesA = Axes(a.rotation), axesB = Axes(b.rotation);
    const Vector3 between = b.center - a.center;
    const auto separated = [&](const Vector3& axis) {
        if (glm::dot(axis, axis) < 1e-10f) return false;  // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int k = 0; k < 3; ++k) {
            // Adds up half the length of each box's shadow on the axis.
            ra += a.halfExtents[k] * std::fabs(glm::dot(axesA[k], axis));
            rb += b.halfExtents[k] * std::fabs(glm::dot(axesB[k], axis));
        }
        // There is a gap if the centres lie further apart along the axis than both half shadows
        // together. The axis need not be of unit length, so the slack is scaled by its length like
        // the other terms. The slack makes boxes that just touch count as overlapping.
        return std::fabs(glm::dot(between, axis)) > ra + rb + 1e-6f * glm::length(axis);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axesA[i]) || separated(axesB[i])) return false;
    // Edge against edge: two boxes can be apart although their shadows overlap on all six face
    // axes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(axesA[i], axesB[j]))) return false;
    return true;
}

// Slab method in the box's own frame: tmin is the latest entry into the slabs, tmax the earliest
// exit, and the ray misses once entry comes after exit. From local (0, 0, -5) along +z at a box
// with half extents of 1, the z slab gives 4 and 6, so the hit is at 4 with the local normal (0,
// 0, -1).
std::optional<ShapeHit> RayBox(const Ray& ray, const WorldBox& box, float maxDistance) {
    const Quaternion inv = glm::conjugate(box.rotation);
    const Vector3 o = inv * (ray.origin - box.center);
    const Vector3 d = inv * ray.direction;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        // A ray parallel to this slab misses if it starts outside it; otherwise the slab sets no
        // limit.
        if (std::fabs(d[i]) < kTiny) {
            if (std::fabs(o[i]) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            // The entered face looks against the ray's direction.
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (axis < 0 || tmin < 0 || tmin > maxDistance) return std::nullopt;  // inside, behind or too far
    Vector3 n(0, 0, 0);
    n[axis] = sign;
    return ShapeHit{tmin, box.rotation * n};
}

// Entry into a sphere by a ray that starts outside it.
std::optional<float> RaySphereEntry(const Ray& ray, const Vector3& c, float r) {
    const Vector3 m = ray.origin - c;
    const float b = glm::dot(m, ray.direction);
    const float cc = glm::dot(m, m) - r * r;
    // No entry from inside (cc below 0), nor from outside when heading away (b above 0). Aimed at
    // the centre from 5 away with radius 1: b = -5, cc = 24, disc = 1, so the entry is at 4.
    if (cc < 0 || (cc > 0 && b > 0)) return std::nullopt;
    const float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    return std::max(0.0f, -b - std::sqrt(disc));
}

std::optional<ShapeHit> RaySphere(const Ray& ray, const WorldSphere& s, float maxDistance) {
    const auto t = RaySphereEntry(ray, s.center, s.radius);
    if (!t || *t > maxDistance) return std::nullopt;
    return ShapeHit{*t, glm::normalize(ray.GetPoint(*t) - s.center)};
}

// Treats the capsule as a cylinder side with a sphere at each end and takes the nearest entry
// among them.
std::optional<ShapeHit> RayCapsule(const Ray& ray, const WorldCapsule& c, float maxDistance) {
    const Vector3 closest = ClosestOnSegment(ray.origin, c.a, c.b);
    // Without this check, a ray starting in the middle of the capsule could hit an end sphere from
    // within.
    if (glm::length(ray.origin - closest) < c.radius) return std::nullopt;
    float best = std::numeric_limits<float>::infinity();
    const Vector3 axis = c.b - c.a;
    const float length = glm::length(axis);
    if (length > 1e-6f) {
        const Vector3 n = axis / length;
        const Vector3 m = ray.origin - c.a;
        // Dropping the parts along the axis turns the side into a circle, and the entry into a
        // quadratic in t.
        const Vector3 dp = ray.direction - n * glm::dot(ray.direction, n);
        const Vector3 mp = m - n * glm::dot(m, n);
        const float A = glm::dot(dp, dp), B = 2 * glm::dot(dp, mp), C = glm::dot(mp, mp) - c.radius * c.radius;
        const float disc = B * B - 4 * A * C;
        // A is near 0 when the ray runs along the axis; it can then enter through the end spheres
        // only.
        if (A > kTiny && disc >= 0) {
            const float t = (-B - std::sqrt(disc)) / (2 * A);
            // The place of the hit along the axis. Outside 0..length the endless cylinder was hit
            // beyond the capsule's side, and the end spheres decide.
            const float s = glm::dot(m + ray.direction * t, n);
            if (t >= 0 && s >= 0 && s <= length) best = t;
        }
    }
    for (const Vector3& end : {c.a, c.b})
        if (const auto t = RaySphereEntry(ray, end, c.radius)) best = std::min(best, *t);
    if (best > maxDistance) return std::nullopt;
    const Vector3 p = ray.GetPoint(best);
    // Measuring from the nearest point of the axis gives the right normal on the side and on the
    // round ends alike.
    return ShapeHit{best, glm::normalize(p - ClosestOnSegment(p, c.a, c.b))};
}

// The exact tests, one overload for each ordered pair, since std::visit must be able to call any
// combination. Equality counts as overlap, so shapes that just touch do too.
struct OverlapVisitor {
    bool operator()(const WorldSphere& a, const WorldSphere& b) const {
        return glm::length(a.center - b.center) <= a.radius + b.radius;
    }
    bool operator()(const WorldSphere& a, const WorldCapsule& b) const {
        return glm::length(a.center - ClosestOnSegment(a.center, b.a, b.b)) <= a.radius + b.radius;
    }
    bool operator()(const WorldCapsule& a, const WorldCapsule& b) const {
        const float r = a.radius + b.radius;
        return SegmentSegmentDistance2(a.a, a.b, b.a, b.b) <= r * r;
    }
    bool operator()(const WorldBox& a, const WorldSphere& b) const {
        return glm::length(b.center - ClosestOnBox(b.center, a)) <= b.radius;
    }
    bool operator()(const WorldBox& a, const WorldCapsule& b) const {
        return SegmentBoxDistance(b.a, b.b, a) <= b.radius;
    }
    bool operator()(const WorldBox& a, const WorldBox& b) const { return BoxesOverlap(a, b); }
    // The mirrored pairs.
    bool operator()(const WorldCapsule& a, const WorldSphere& b) const { return (*this)(b, a); }
    bool operator()(const WorldSphere& a, const WorldBox& b) const { return (*this)(b, a); }
    bool operator()(const WorldCapsule& a, const WorldBox& b) const { return (*this)(b, a); }
};

}  // namespace

std::optional<ShapeHit> RaycastShape(const Ray& ray, const WorldShape& shape, float maxDistance) {
    return std::visit(
        [&](const auto& s) -> std::optional<ShapeHit> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, WorldBox>) return RayBox(ray, s, maxDistance);
            else if constexpr (std::is_same_v<S, WorldSphere>) return RaySphere(ray, s, maxDistance);
            else return RayCapsule(ray, s, maxDistance);
        },
        shape);
}

// A box's corners lie as far out as the length of its half extents: (1, 2, 2) gives 3. A capsule
// with its ends 4 apart and radius 1 gives 2 + 1 = 3.
WorldSphere BoundingSphere(const WorldShape& shape) {
    return std::visit(
        [](const auto& s) -> WorldSphere {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, WorldBox>) return {s.center, glm::length(s.halfExtents)};
            else if constexpr (std::is_same_v<S, WorldSphere>) return s;
            else return {(s.a + s.b) * 0.5f, glm::length(s.b - s.a) * 0.5f + s.radius};
        },
        shape);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Most pairs are far apart: their bounding spheres settle it cheaply.
    const WorldSphere ba = BoundingSphere(a), bb = BoundingSphere(b);
    const Vector3 between = ba.center - bb.center;
    const float reach = ba.radius + bb.radius;
    // Compared as squares to spare the square root.
    if (glm::dot(between, between) > reach * reach) return false;
    return std::visit(OverlapVisitor{}, a, b);
}

}  // namespace engine
