#pragma once
// A range of two floats, used as a field type (speeds, delays).

#include "platform/core/registry.h"

class MinMax {
public:
    float min = 0;
    float max = 0;

    MinMax() = default;
    MinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    float Min() const { return min; }
    void SetMin(float value) { min = value; }
    float Max() const { return max; }
    void SetMax(float value) { max = value; }
    // Uniform in [min, max].
    float RandomValue() const;
    float Clamp(float value) const;

    static void Bind(engine::TypeBuilder<MinMax>& t);
};
