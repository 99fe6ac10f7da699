#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

// A canvas covers the screen, except a nested one that sorts on its own: that
// one is laid out like any widget in its parent.
bool CoversScreen(const Canvas& canvas) { return !canvas.overrideSorting || !canvas.transform().parent(); }

}  // namespace

RectTransform::Frame RectTransform::ScreenFrame() {
    const Vector2 screen = Engine::Current().input().screenSize();
    return Frame{{0, 0}, {1, 1}, Rect{0, 0, screen.x, screen.y}};
}

// With a scale factor a canvas's layout units are that many pixels.
RectTransform::Frame RectTransform::CanvasFrame(const Canvas& canvas) {
    Frame f = ScreenFrame();
    const float k = canvas.ScaleFactor();
    if (k > 0 && k != 1.0f) {
        f.scale = {k, k};
        f.local = Rect{0, 0, f.local.width / k, f.local.height / k};
    }
    return f;
}

// The frame of the nearest parent with a RectTransform; a canvas (or no parent
// rectangle at all) lays out on the whole screen.
RectTransform::Frame RectTransform::ParentFrame(const Object& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        const Object& p = t->gameObject();
        const auto* canvas = p.GetComponent<Canvas>();
        if (canvas && CoversScreen(*canvas)) return CanvasFrame(*canvas);
        if (const auto* rt = p.GetComponent<RectTransform>()) return rt->FrameIn(ParentFrame(p));
    }
    return ScreenFrame();
}

Vector2 RectTransform::AnchorBoxSize(const Frame& parent) const {
    const Vector2 parentSize{parent.local.width, parent.local.height};
    return parentSize * (anchorMax - anchorMin);
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    if (const auto* canvas = gameObject().GetComponent<Canvas>(); canvas && CoversScreen(*canvas))
        return CanvasFrame(*canvas);
    const Vector2 parentMin{parent.local.x, parent.local.y};
    const Vector2 parentSize{parent.local.width, parent.local.height};
    const Vector2 boxMin = parentMin + parentSize * anchorMin;
    const Vector2 boxSize = AnchorBoxSize(parent);
    const Vector2 rectSize = boxSize + sizeDelta;
    const Vector2 pivotPoint = boxMin + boxSize * pivot + anchoredPosition;
    const Vector3& s = transform().localScale();
    Frame f;
    f.origin = parent.origin + parent.scale * pivotPoint;
    f.scale = parent.scale * Vector2(s.x, s.y);
    f.local = Rect{-rectSize.x * pivot.x, -rectSize.y * pivot.y, rectSize.x, rectSize.y};
    return f;
}

Rect RectTransform::ScreenRect() const {
    const Frame f = FrameIn(ParentFrame(gameObject()));
    const Vector2 a = f.origin + f.scale * Vector2(f.local.x, f.local.y);
    const Vector2 b = f.origin + f.scale * Vector2(f.local.x + f.local.width, f.local.y + f.local.height);
    // A negative scale mirrors the rectangle; it still covers the same area.
    return Rect{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vector2 RectTransform::size() const {
    const Frame f = FrameIn(ParentFrame(gameObject()));
    return {f.local.width, f.local.height};
}

void RectTransform::SetSize(Vector2 wanted) {
    if (const auto* canvas = gameObject().GetComponent<Canvas>(); canvas && CoversScreen(*canvas)) return;
    sizeDelta = wanted - AnchorBoxSize(ParentFrame(gameObject()));
}

void RectTransform::Bind(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
