/*
 * Turns a fill setting into a list of triangles, three points each, covering the filled part of
 * the unit square. FilledTriangles picks the shape: straight fills become a Rectangle, radial ones
 * a Sector, which fans out from a pivot and asks ExitPoint where its edges meet the square. Angles
 * are in radians, counter-clockwise from +x with y up, so a clockwise fill is a negative sweep.
 */
#include "platform/render/image_fill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Brings negative origins into range too: -1 of 4 gives 3, where a plain % would give -1.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

std::vector<Vector2> Rectangle(Vector2 min, Vector2 max) {
    return {min, {max.x, min.y}, max, min, max, {min.x, max.y}};
}

// Where a ray from `center` (inside the unit square) at `angle` leaves the square.
Vector2 ExitPoint(Vector2 center, float angle) {
    const Vector2 dir(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // The nearest side in the ray's direction wins. The 1e-7 threshold matters for pivots on a
    // side: from (0, 0) straight up, the cosine comes out near -4e-8, and dividing by it would
    // give t = 0 and collapse the ray.
    if (dir.x > 1e-7f) t = std::min(t, (1 - center.x) / dir.x);
    if (dir.x < -1e-7f) t = std::min(t, -center.x / dir.x);
    if (dir.y > 1e-7f) t = std::min(t, (1 - center.y) / dir.y);
    if (dir.y < -1e-7f) t = std::min(t, -center.y / dir.y);
    return glm::clamp(center + dir * t, Vector2(0), Vector2(1));
}

// A fan from `center` sweeping `sweep` radians (negative: clockwise) from `start`.
// Breaking the sweep at the square's corners keeps every triangle's outer edge
// on one side of the square, so the shape is exact.
std::vector<Vector2> Sector(Vector2 center, float start, float sweep) {
    std::vector<float> offsets{0, sweep};
    for (const Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        const Vector2 d = corner - center;
        // A corner that is the pivot itself has no direction.
        if (glm::length(d) < 1e-6f) continue;
        float offset = std::atan2(d.y, d.x) - start;
        // The corner's offset in the sweep's direction, within one turn.
        offset = sweep >= 0 ? std::fmod(std::fmod(offset, 2 * kPi) + 2 * kPi, 2 * kPi)
                            : -std::fmod(std::fmod(-offset, 2 * kPi) + 2 * kPi, 2 * kPi);
        if (std::fabs(offset) < std::fabs(sweep)) offsets.push_back(offset);
    }
    // Corners were collected in a fixed order; the fan needs them in sweep order.
    std::sort(offsets.begin(), offsets.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    std::vector<Vector2> triangles;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        // Drops empty slices, such as when the sweep starts exactly at a corner.
        if (std::fabs(offsets[i + 1] - offsets[i]) < 1e-7f) continue;
        triangles.push_back(center);
        triangles.push_back(ExitPoint(center, start + offsets[i]));
        triangles.push_back(ExitPoint(center, start + offsets[i + 1]));
    }
    return triangles;
}

}  // namespace

std::vector<Vector2> FilledTriangles(const FillShape& fill) {
    // NaN would pass through clamp and the test below, so it becomes 0.
    const float amount = std::clamp(std::isnan(fill.amount) ? 0.0f : fill.amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    using Method = Image::FillMethod;
    const float turn = fill.clockwise ? -1.0f : 1.0f;
    switch (fill.method) {
        case Method::Horizontal:
            return Wrap(fill.origin, 2) == 0 ? Rectangle({0, 0}, {amount, 1}) : Rectangle({1 - amount, 0}, {1, 1});
        case Method::Vertical:
            return Wrap(fill.origin, 2) == 0 ? Rectangle({0, 0}, {1, amount}) : Rectangle({0, 1 - amount}, {1, 1});
        case Method::Radial90: {
            static constexpr std::array<Vector2, 4> corners{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
            static constexpr std::array<float, 4> inward{kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
            const int o = Wrap(fill.origin, 4);
            // Starts a half quarter-turn back from the diagonal, so a full sweep exactly spans the
            // square. Origin 0, clockwise, amount 0.5 starts at pi/2 and sweeps -pi/4, giving (0,
            // 0), (0, 1), (1, 1).
            return Sector(corners[o], inward[o] - turn * kPi / 4, turn * amount * kPi / 2);
        }
        case Method::Radial180: {
            static constexpr std::array<Vector2, 4> edges{Vector2(0.5f, 0), Vector2(0, 0.5f), Vector2(0.5f, 1),
                                                          Vector2(1, 0.5f)};
            static constexpr std::array<float, 4> inward{kPi / 2, 0, -kPi / 2, kPi};
            const int o = Wrap(fill.origin, 4);
            return Sector(edges[o], inward[o] - turn * kPi / 2, turn * amount * kPi);
        }
        case Method::Radial360: {
            // Origins run bottom, right, top, left here, but bottom, left, top, right for
            // Radial180.
            static constexpr std::array<float, 4> starts{-kPi / 2, 0, kPi / 2, kPi};
            return Sector({0.5f, 0.5f}, starts[Wrap(fill.origin, 4)], turn * amount * 2 * kPi);
        }
    }
    // A method value with no case above fills the whole square.
    return Rectangle({0, 0}, {1, 1});
}

}  // namespace engine
