/*
 * Eases a loading bar towards the larger of the real progress and a slow creep based on time, so
 * it still moves while a load reports nothing new. OnEnable starts it again from zero.
 */
#include "front_end/smooth_loading_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/time.h"
#include "platform/ui/widgets.h"

using engine::Slider;

namespace {
// A background load reaches 0.9 while its activation is held: that is all of it.
constexpr float kLoadedShare = 0.9f;
}  // namespace

void SmoothLoadingBar::OnEnable() {
    shown_ = 0;
    elapsed_ = 0;
}

float SmoothLoadingBar::RealProgress(const Slider& slider) const {
    // Starts from the slider's own value, so progress that other code writes to it counts too.
    float real = slider.normalizedValue();
    if (const auto loading = engine::Engine::Current().scenes().BackgroundProgress())
        real = std::max(real, std::clamp(*loading / kLoadedShare, 0.0f, 1.0f));
    return real;
}

void SmoothLoadingBar::LateUpdate() {
    Slider* slider = bar ? bar.get() : gameObject().GetComponent<Slider>();
    if (!slider) return;
    const float dt = engine::Time::unscaledDeltaTime();
    elapsed_ += dt;
    // Nears creepTo without passing it, at about 63% after creepSeconds; the 0.01 floor prevents
    // division by zero.
    const float creep = creepTo * (1 - std::exp(-elapsed_ / std::max(creepSeconds, 0.01f)));
    const float target = std::max(RealProgress(*slider), creep);
    // The outer max stops the bar going back. The exponential gives the same easing at different
    // frame rates.
    shown_ = std::max(shown_, shown_ + (target - shown_) * (1 - std::exp(-dt * followRate)));
    slider->SetValue(slider->minValue() + shown_ * (slider->maxValue() - slider->minValue()));
    if (engine::Text* text = percent.get()) text->SetText(std::to_string(static_cast<int>(shown_ * 100)) + "%");
}

void SmoothLoadingBar::Bind(engine::TypeBuilder<SmoothLoadingBar>& t) {
    t.field("bar", &SmoothLoadingBar::bar)
        .field("percent", &SmoothLoadingBar::percent)
        .field("creepTo", &SmoothLoadingBar::creepTo)
        .field("creepSeconds", &SmoothLoadingBar::creepSeconds)
        .field("followRate", &SmoothLoadingBar::followRate);
}
