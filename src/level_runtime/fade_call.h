#pragma once
// Asks the level's fader for a fade with this component's settings; bound
// from authored event lists.

#include "level_runtime/fading.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace Orv {

class FadeCall : public engine::Component {
public:
    FadingMode Mode = FadingMode::FadeOut;
    float Speed = 1;  // opacity units per second
    float wait = 1;   // seconds before the overlay starts to move

    void Fade() { Fading::Instance()->DoFading(Mode, Speed, wait); }

    static void Bind(engine::TypeBuilder<FadeCall>& t) {
        t.field("Mode", &FadeCall::Mode).field("Speed", &FadeCall::Speed).field("wait", &FadeCall::wait).op("Fade", &FadeCall::Fade);
    }
};

}  // namespace Orv
