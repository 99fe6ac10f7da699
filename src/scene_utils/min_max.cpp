#include "scene_utils/min_max.h"

#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"

float MinMax::RandomValue() const { return engine::Random::Range(min, max); }

float MinMax::Clamp(float value) const { return engine::Clamp(value, min, max); }

void MinMax::Bind(engine::TypeBuilder<MinMax>& t) { t.field("min", &MinMax::min).field("max", &MinMax::max); }
