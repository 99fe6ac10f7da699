#pragma once
// Where a widget sits on the screen-space canvas: anchors in its parent's
// rectangle, a pivot and a size. Positions are screen pixels from the
// bottom-left corner.

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot's offset from the anchor point (or anchor box centre)
    Vector2 sizeDelta{100, 100};     // size, or growth beyond the anchor box when anchors are apart

    // The rectangle on screen: the parent RectTransform's rectangle (the whole
    // screen under a canvas), then anchors, size and pivot; the object's local
    // position is not used for widgets, the transform's local scale is.
    Rect ScreenRect() const;
    Vector2 size() const;
    void SetSize(Vector2 size);

    static void Bind(TypeBuilder<RectTransform>& t);

private:
    // Layout space of a rectangle: screen = origin + scale * local point, where
    // the local rectangle has the pivot at (0, 0).
    struct Frame {
        Vector2 origin{0, 0};
        Vector2 scale{1, 1};
        Rect local;
    };
    static Frame ScreenFrame();
    static Frame CanvasFrame(const Canvas& canvas);
    static Frame ParentFrame(const Object& o);
    Frame FrameIn(const Frame& parent) const;
    Vector2 AnchorBoxSize(const Frame& parent) const;
};

}  // namespace engine
