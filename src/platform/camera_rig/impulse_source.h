#pragma once
// Emits a camera shake on request. Every brain hears every impulse: the view
// trembles by `amplitude` metres at `frequency`, fading to nothing over
// `duration` seconds (quadratic decay).

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class ImpulseSource : public Component {
public:
    float amplitude = 0.15f;  // metres at the start
    float frequency = 14.0f;  // oscillations per second
    float duration = 0.6f;    // seconds
    Vector3 direction{0, 1, 0};  // main axis of the tremble (a weaker cross motion is added)

    void GenerateImpulse();

    static void Bind(TypeBuilder<ImpulseSource>& t);
};

// Decay of an impulse `age` seconds after it began: 1 at the start, 0 from `duration` on.
float ImpulseEnvelope(float age, float duration);

}  // namespace engine
