#pragma once
// Where a sprite's picture lands on screen: the widget's rectangle grown by
// the sprite's outset, and for a sliced image the nine pieces that keep the
// border's corners at their size while the middle stretches.

#include <vector>

#include "platform/math/types.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine {

struct SliceQuad {
    Rect screen;
    Vector2 uvTopLeft{0, 0};      // picture coordinates, v down from the top row
    Vector2 uvBottomRight{1, 1};
};

// `rect` grown by the sprite's outset; `unitPixels` is how many screen pixels
// one layout unit is.
Rect SpriteDrawRect(const Sprite& sprite, const Rect& rect, float unitPixels);

// The pieces of a sliced picture over `drawRect`. Borders that do not fit
// shrink together, so a small widget still shows whole corners.
std::vector<SliceQuad> SlicedQuads(const Sprite& sprite, const Rect& drawRect, float unitPixels);

}  // namespace engine
