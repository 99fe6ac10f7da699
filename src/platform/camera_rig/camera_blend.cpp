#include "platform/camera_rig/camera_blend.h"

#include "platform/core/registry.h"
#include "platform/math/mathf.h"

namespace engine {

float BlendCurve(BlendStyle style, float t, const AnimationCurve* custom) {
    t = Clamp01(t);
    const float u = 1 - t;
    switch (style) {
        case BlendStyle::Cut: return 1;
        case BlendStyle::EaseInOut: return t * t * (3 - 2 * t);
        case BlendStyle::EaseIn: return t * t * (2 - t);           // slope 0 at the start, 1 at the end
        case BlendStyle::EaseOut: return 1 - u * u * (2 - u);      // the mirror image
        case BlendStyle::HardIn: return t * t * t;
        case BlendStyle::HardOut: return 1 - u * u * u;
        case BlendStyle::Linear: return t;
        case BlendStyle::Custom:
            // Without keys a custom blend behaves as linear rather than never arriving.
            return custom && !custom->keys.empty() ? custom->Evaluate(t) : t;
    }
    return t;  // an unknown style number from content blends linearly
}

float CameraBlendDefinition::Weight(float elapsed) const {
    if (IsCut()) return 1;
    if (elapsed >= time) return 1;
    return BlendCurve(style, elapsed / time, &customCurve);
}

void CameraBlendDefinition::Bind(TypeBuilder<CameraBlendDefinition>& t) {
    t.field("style", &CameraBlendDefinition::style)
        .field("time", &CameraBlendDefinition::time)
        .field("customCurve", &CameraBlendDefinition::customCurve);
}

}  // namespace engine
