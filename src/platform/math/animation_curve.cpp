/*
 * Evaluates a curve held as time-sorted keys. Evaluate returns the end values outside the keys;
 * between them it finds the segment by binary search and blends its two keys with slopes from
 * Tangent.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace engine {

namespace {

// Slope at key i from its neighbours (one-sided at the ends).
float Tangent(const std::vector<Vector2>& k, std::size_t i) {
    const std::size_t a = i == 0 ? i : i - 1;
    const std::size_t b = i + 1 == k.size() ? i : i + 1;
    const float dt = k[b].x - k[a].x;
    return dt > 0 ? (k[b].y - k[a].y) / dt : 0.0f;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Inside the keys, upper_bound finds a later key, so i + 1 exists.
    if (time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Vector2& key) { return t < key.x; });
    const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    const Vector2 p0 = keys[i];
    const Vector2 p1 = keys[i + 1];
    const float span = p1.x - p0.x;
    if (span <= 0) return p1.y;
    // Cubic Hermite over the segment.
    const float s = (time - p0.x) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Slopes are per unit of time but s runs 0..1, hence the factor span. Keys (0,0), (1,1), (3,1)
    // at time 2 give m0 = 2/3, m1 = 0 and 1.083, above both neighbours.
    const float m0 = Tangent(keys, i) * span;
    const float m1 = Tangent(keys, i + 1) * span;
    return (2 * s3 - 3 * s2 + 1) * p0.y + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1.y + (s3 - s2) * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.keys = {Vector2(t0, v0), Vector2(t1, v1)};
    return c;
}

void AnimationCurve::Bind(TypeBuilder<AnimationCurve>& t) { t.field("keys", &AnimationCurve::keys); }

}  // namespace engine
