#pragma once
// A range of two floats, used as a field type (speed ranges, wait ranges):
// clamps a value into it or picks a random value inside it.

#include "platform/core/registry.h"

struct MinMax {
    float min = 0;
    float max = 0;

    MinMax() = default;
    MinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    float Min() const { return min; }
    void SetMin(float value) { min = value; }
    float Max() const { return max; }
    void SetMax(float value) { max = value; }
    // Uniform in [min, max], from the engine's random source.
    float RandomValue() const;
    // The lower bound is tested first: with min above max, a value below min
    // gives min and any other value gives max.
    float Clamp(float value) const;

    static void Bind(engine::TypeBuilder<MinMax>& t);
};

// The editor's slider hint for a MinMax field; it has no effect in play.
struct MinMaxSliderAttribute {
    float Min = 0;
    float Max = 1;
    MinMaxSliderAttribute(float min, float max) : Min(min), Max(max) {}
};
