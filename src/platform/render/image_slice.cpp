/*
 * Works out rectangles and texture coordinates only, and draws nothing. Both public functions turn
 * sprite units into screen pixels by unitPixels / pixelsPerUnit, holding the divisor at 0.001 or
 * more so a zero cannot divide. SlicedQuads does not add the outset itself, so a rectangle that
 * needs it must go through SpriteDrawRect first.
 */
#include "platform/render/image_slice.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Screen lengths of the two borders along one axis, shrunk together to fit `span`.
std::array<float, 2> FittedBorders(float low, float high, float span) {
    const float sum = low + high;
    // Borders of 30 and 10 in a span of 20 give 0.5, so 15 and 5 with no middle left.
    const float fit = sum > span && sum > 0 ? span / sum : 1.0f;
    return {low * fit, high * fit};
}

}  // namespace

Rect SpriteDrawRect(const Sprite& sprite, const Rect& rect, float unitPixels) {
    const Vector4 o = sprite.outset * (unitPixels / std::max(sprite.pixelsPerUnit, 1e-3f));
    return {rect.x - o.x, rect.y - o.y, rect.width + o.x + o.z, rect.height + o.y + o.w};
}

std::vector<SliceQuad> SlicedQuads(const Sprite& sprite, const Rect& r, float unitPixels) {
    const float toScreen = unitPixels / std::max(sprite.pixelsPerUnit, 1e-3f);
    const Vector4 b = sprite.border;
    const auto [left, right] = FittedBorders(b.x * toScreen, b.z * toScreen, r.width);
    const auto [bottom, top] = FittedBorders(b.y * toScreen, b.w * toScreen, r.height);
    const Vector2 size = glm::max(sprite.size, Vector2(1));
    const std::array<float, 4> xs{r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const std::array<float, 4> ys{r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // The cuts use the unshrunk border, so a squeezed corner still shows its whole part of the
    // picture.
    const std::array<float, 4> us{0, b.x / size.x, 1 - b.z / size.x, 1};
    const std::array<float, 4> vs{1, 1 - b.y / size.y, b.w / size.y, 0};  // from the bottom row up
    std::vector<SliceQuad> quads;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float width = xs[column + 1] - xs[column], height = ys[row + 1] - ys[row];
            // A zero border or a used-up middle leaves empty pieces, which are dropped here.
            if (width <= 0 || height <= 0) continue;
            quads.push_back({Rect{xs[column], ys[row], width, height}, Vector2(us[column], vs[row + 1]),
                             Vector2(us[column + 1], vs[row])});
        }
    return quads;
}

}  // namespace engine
