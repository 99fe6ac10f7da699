#pragma once
// The part of an image a fill amount shows, as triangles in the image's unit
// square ((0, 0) bottom-left, (1, 1) top-right). Renderers map it onto the
// widget's rectangle and the sprite's texture coordinates.

#include <vector>

#include "platform/math/types.h"
#include "platform/ui/widgets.h"

namespace engine {

struct FillShape {
    Image::FillMethod method = Image::FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the
    // corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180:
    // the edge 0 bottom, 1 left, 2 top, 3 right. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left. Values out of range wrap.
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;  // 0..1
};

// Three points per triangle; empty for nothing shown.
std::vector<Vector2> FilledTriangles(const FillShape& fill);

}  // namespace engine
