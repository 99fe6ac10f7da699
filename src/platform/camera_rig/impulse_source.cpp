/*
 * Queues shakes on the rig and defines how they fade.
 */
#include "platform/camera_rig/impulse_source.h"

#include "platform/camera_rig/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {

// Halfway through, a quarter of the strength is left: 0.3 s into 0.6 s gives 0.5 squared. The
// early returns keep a zero duration from reaching the division.
float ImpulseEnvelope(float age, float duration) {
    if (age <= 0) return 1;
    if (age >= duration) return 0;
    const float left = 1 - age / duration;
    return left * left;
}

void ImpulseSource::GenerateImpulse() {
    // The settings are copied, so later edits affect only new impulses.
    CameraRig::Of(Engine::Current()).AddImpulse({Time::time(), amplitude, frequency, duration, direction});
}

void ImpulseSource::Bind(TypeBuilder<ImpulseSource>& t) {
    t.field("amplitude", &ImpulseSource::amplitude)
        .field("frequency", &ImpulseSource::frequency)
        .field("duration", &ImpulseSource::duration)
        .field("direction", &ImpulseSource::direction)
        .op("GenerateImpulse", &ImpulseSource::GenerateImpulse);
}

}  // namespace engine
