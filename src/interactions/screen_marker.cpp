/*
 * Reads and sets the screen position of a marker that is either a user-interface widget or a plain
 * object. A widget is measured at its pivot in pixels, and moved by turning the pixel offset into
 * anchoredPosition units. An object without a RectTransform uses its transform position as it
 * stands.
 */
#include "interactions/screen_marker.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

namespace {

// Screen pixels per unit of anchoredPosition: the canvas scale times the
// scales of the rectangles between it and the widget.
Vector2 LayoutScale(const Object& widget) {
    Vector2 scale{1, 1};
    // Starts at the parent because the widget's own scale does not change how far anchoredPosition
    // moves it. A parent scaled by 2 under a canvas factor of 1.5 gives 3.
    for (const Transform* t = widget.transform().parent(); t; t = t->parent()) {
        const Object& p = t->gameObject();
        if (const auto* canvas = p.GetComponent<Canvas>()) {
            const float k = canvas->ScaleFactor();
            return k > 0 ? scale * k : scale;
        }
        if (p.GetComponent<RectTransform>()) scale *= Vector2(t->localScale());
    }
    return scale;
}

Vector2 PivotOnScreen(const RectTransform& rect) {
    const Rect r = rect.ScreenRect();
    return {r.x + rect.pivot.x * r.width, r.y + rect.pivot.y * r.height};
}

}  // namespace

Vector3 MarkerScreenPoint(const Object& marker) {
    const auto* rect = marker.GetComponent<RectTransform>();
    if (!rect) return marker.transform().position();
    const Vector2 p = PivotOnScreen(*rect);
    return {p.x, p.y, 0};
}

void PlaceMarkerAt(Object& marker, const Vector3& screenPoint) {
    auto* rect = marker.GetComponent<RectTransform>();
    if (!rect) return marker.transform().SetPosition(screenPoint);
    const Vector2 scale = LayoutScale(marker);
    // A collapsed axis would divide by zero below, so the marker stays where it is.
    if (scale.x == 0 || scale.y == 0) return;
    // Adds only the difference, so the anchors need not be known: 60 pixels to go at scale 3 adds
    // 20 units.
    rect->anchoredPosition += (Vector2(screenPoint) - PivotOnScreen(*rect)) / scale;
}
