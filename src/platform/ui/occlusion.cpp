#include "platform/ui/occlusion.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine {

bool HidesWhatIsUnder(const Graphic& graphic, float alpha, Vector2 screenSize) {
    const Image* image = World::As<Image>(graphic);
    // A sprite may have see-through pixels; a fill may leave part of the rectangle empty.
    if (!image || image->sprite || image->type == Image::Type::Filled || graphic.color.a * alpha < 1) return false;
    const auto* rt = graphic.gameObject().GetComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->ScreenRect();
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= screenSize.x && r.y + r.height >= screenSize.y;
}

}  // namespace engine
