/*
 * Draws from and clamps to a pair of float bounds; nothing here puts the bounds in order.
 */
#include "scene_utils/min_max.h"

#include "platform/core/random.h"

float MinMax::RandomValue() const { return engine::Random::Range(min, max); }

float MinMax::Clamp(float value) const {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

void MinMax::Bind(engine::TypeBuilder<MinMax>& t) { t.field("min", &MinMax::min).field("max", &MinMax::max); }
