#pragma once
// A curve of keys (time, value) evaluated with smooth (Catmull-Rom style)
// tangents between keys and held flat outside them. Authored as
// {"keys": [[t, v], ...]} with keys in time order.

#include <vector>

#include "platform/math/types.h"

namespace engine {

template <class T>
class TypeBuilder;

class AnimationCurve {
public:
    std::vector<Vector2> keys;  // x: time, y: value

    // 0 without keys; the first/last value before/after the keys.
    float Evaluate(float time) const;

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static void Bind(TypeBuilder<AnimationCurve>& t);
};

}  // namespace engine
