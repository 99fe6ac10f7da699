#include "platform/render/dynamic_resolution.h"

#include <algorithm>

namespace engine {

DynamicResolution::DynamicResolution(Tuning tuning) : tuning_(tuning), settle_(tuning.settleFrames) {}

void DynamicResolution::SetCeiling(float ceiling) {
    ceiling = std::max(ceiling, tuning_.floor);
    if (ceiling == ceiling_) return;
    ceiling_ = ceiling;
    Change(ceiling);  // a new quality starts at its own scale
}

void DynamicResolution::Change(float to) {
    scale_ = std::clamp(to, tuning_.floor, ceiling_);
    settle_ = tuning_.settleFrames;
    roomy_ = 0;
}

float DynamicResolution::Update(double frameSeconds, double budgetSeconds) {
    // A frame slower than two budgets counts as two: one long frame cannot sway the average.
    const double sample = std::clamp(frameSeconds, 0.0, 2 * budgetSeconds);
    smoothed_ = seeded_ ? smoothed_ + tuning_.smoothing * (sample - smoothed_) : sample;
    seeded_ = true;
    if (settle_ > 0) {
        --settle_;
        return scale_;
    }
    if (smoothed_ > tuning_.overBudget * budgetSeconds && scale_ > tuning_.floor) {
        Change(scale_ - tuning_.step);
        return scale_;
    }
    // What the next step up would cost if all of the frame grew with the pixels (it does not:
    // the game's own work stays), so the guess errs on the safe side.
    const float up = std::min(scale_ + tuning_.step, ceiling_);
    const double grown = smoothed_ * (up * up) / (scale_ * scale_);
    roomy_ = up > scale_ && grown < tuning_.headroom * budgetSeconds ? roomy_ + 1 : 0;
    if (roomy_ >= tuning_.roomyFrames) Change(up);
    return scale_;
}

}  // namespace engine
