#pragma once
// How the view moves from one virtual camera to the next: a style, a time and,
// for the custom style, a curve. Styles are numbered as content authors them.

#include "platform/core/enum_values.h"
#include "platform/math/animation_curve.h"

namespace engine {

enum class BlendStyle : int {
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,    // starts gently, arrives at full speed
    EaseOut = 3,   // leaves at full speed, settles gently
    HardIn = 4,    // starts very slowly and accelerates hard
    HardOut = 5,   // leaves fast and brakes hard
    Linear = 6,
    Custom = 7,    // customCurve over normalised time 0..1
};
template <>
struct EnumValues<BlendStyle> : EnumUpTo<BlendStyle::Custom> {};

class CameraBlendDefinition {
public:
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds
    AnimationCurve customCurve;

    CameraBlendDefinition() = default;
    CameraBlendDefinition(BlendStyle s, float seconds) : style(s), time(seconds) {}

    // A cut, or a blend that takes no time.
    bool IsCut() const { return style == BlendStyle::Cut || time <= 0; }
    // Weight of the incoming camera `elapsed` seconds into the blend: 0 at the
    // start, 1 at the end (a custom curve may overshoot in between).
    float Weight(float elapsed) const;

    static void Bind(TypeBuilder<CameraBlendDefinition>& t);
};

// The style's shape over normalised time t in 0..1 (t clamped).
float BlendCurve(BlendStyle style, float t, const AnimationCurve* custom = nullptr);

}  // namespace engine
