/*
 * Evaluates colour gradients and hands out a line's points, either one at a time as stored or all
 * together in world space. Describe goes through WorldPositions, so the dump shows converted
 * points, while GetPosition returns the raw stored value. The Bind functions expose the fields by
 * name, LineRenderer adding its own to those of EffectRenderer.
 */
#include "platform/effects/line_renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {
// t is not clamped here; Evaluate passes a value from 0 to 1.
Color Blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void GradientColorKey::Bind(TypeBuilder<GradientColorKey>& t) {
    t.field("color", &GradientColorKey::color).field("time", &GradientColorKey::time);
}

Color Gradient::Evaluate(float time) const {
    if (colorKeys.empty()) return Color{};
    // Keys may be authored in any order.
    std::vector<GradientColorKey> keys = colorKeys;
    // The stable sort keeps keys with equal times in their authored order, which decides the
    // colour on each side of a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    if (time <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // Earlier keys have been passed, so time lies between the two neighbours: with keys at
            // 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25. With two keys at 0.5, time 0.5 yields
            // the first one's colour and later times blend from the second.
            const float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
            return Blend(keys[i - 1].color, keys[i].color, t);
        }
    }
    return keys.back().color;
}

Gradient Gradient::TwoColors(const Color& start, const Color& end) {
    Gradient g;
    g.colorKeys = {{start, 0.0f}, {end, 1.0f}};
    return g;
}

void Gradient::Bind(TypeBuilder<Gradient>& t) { t.field("colorKeys", &Gradient::colorKeys); }

Vector3 LineRenderer::GetPosition(int index) const {
    // The signed check must come before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer on '" + gameObject().Path() + "': no point " + std::to_string(index) +
                                " of " + std::to_string(positionCount()));
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

void LineRenderer::Bind(TypeBuilder<LineRenderer>& t) {
    t.base<EffectRenderer>()
        .field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("colorGradient", &LineRenderer::colorGradient)
        .field("textureMode", &LineRenderer::textureMode)
        .field("alignment", &LineRenderer::alignment)
        .text(&LineRenderer::Describe);
}

std::string LineRenderer::Describe(const LineRenderer& line) {
    std::string text = std::to_string(line.positionCount()) + " points";
    for (const Vector3& p : line.WorldPositions()) text += " " + FormatVector3(p);
    return text;
}

}  // namespace engine
