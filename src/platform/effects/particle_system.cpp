/*
 * Creates particles and moves, tints and retires them step by step. Update passes the frame time
 * to Simulate, which advances the existing particles, removes the expired ones and then emits new
 * ones. Emission runs through Emit, MakeParticle and Add, whether it comes from the rate or from a
 * direct call. Two flags steer this: emitting_ means the rate produces particles, while playing_
 * stays set until the last particle is gone and gates the simulation.
 */
#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace engine {

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // A system that is already playing keeps its place in the cycle; one that is not starts
        // again from 0.
        if (!system->playing_) system->time_ = 0;
        system->playing_ = true;
        system->emitting_ = true;
    }
}

void ParticleSystem::Stop(bool clear) {
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        system->emitting_ = false;
        // Drops the fraction of a particle still owed, so it does not carry over into the next
        // Play.
        system->pendingEmission_ = 0;
        // Clearing has to come before playing_ is worked out from the list; that way a cleared
        // system stops at once.
        if (clear) system->Clear();
        // A stopped system counts as playing while its last particles live.
        system->playing_ = !system->particles_.empty();
    }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i) {
        Particle p = MakeParticle();
        if (params.position) p.position = *params.position;
        if (params.velocity) p.velocity = *params.velocity;
        if (params.rotation) p.rotation = *params.rotation;
        if (params.startSize) p.size = *params.startSize;
        if (params.startLifetime) p.lifetime = *params.startLifetime;
        // Both colours are set because Simulate recomputes color from startColor on each step.
        if (params.startColor) p.startColor = p.color = *params.startColor;
        Add(p);
    }
}

void ParticleSystem::Emit(const Vector3& position, const Quaternion& rotation) {
    EmitParams params;
    params.position = position;
    params.rotation = rotation;
    Emit(params, 1);
}

Particle ParticleSystem::MakeParticle() const {
    Particle p;
    p.position = transform().position();
    // A direction within the cone around the object's +Z.
    const Vector2 spread = Random::insideUnitCircle() * std::tan(glm::radians(Clamp(spreadAngle, 0.0f, 89.0f)));
    // The spread is a point on a disc one unit ahead, with the tangent of the angle as its radius:
    // at 45 degrees the rim is 1 away, giving (1, 0, 1) before normalizing. The clamp to 89 keeps
    // the tangent finite, and normalizing makes startSpeed the particle's speed before the
    // transform is applied.
    const Vector3 local = Normalized(Vector3(spread.x, spread.y, 1.0f));
    p.velocity = transform().TransformDirection(local) * startSpeed;
    p.rotation = transform().rotation();
    p.size = startSize;
    p.startColor = p.color = startColor;
    p.lifetime = startLifetime;
    return p;
}

// Requiring a lifetime above 0 also rejects NaN and protects the division by lifetime in Simulate.
void ParticleSystem::Add(const Particle& p) {
    // Over the cap the new particle is dropped, as engines do.
    if (particleCount() >= maxParticles || !(p.lifetime > 0)) return;
    particles_.push_back(p);
    if (!playing_) playing_ = true;  // emitted particles are simulated even without Play
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float seconds) {
    if (!playing_ || seconds <= 0) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.position += p.velocity * seconds;
        // Age 1 of lifetime 5 samples the gradient at 0.2. The clamp covers particles that
        // outlived their lifetime in this step and are removed only below.
        const Color tint = colorOverLifetime.Evaluate(Clamp01(p.age / p.lifetime));
        // Tinting starts from startColor, as tinting the current color would compound from step to
        // step.
        p.color = {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b,
                   p.startColor.a * tint.a};
    }
    // Removing before emitting frees room under maxParticles for this step's new particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        // A one-shot system emits only for what is left of its duration: at time 4.9 of 5, a step
        // of 0.25 counts as 0.1 seconds.
        const float emitSeconds = looping ? seconds : std::max(0.0f, std::min(seconds, duration - time_));
        time_ += seconds;
        // Wraps into the next cycle, so 5.1 with duration 5 becomes 0.1; a zero duration would
        // make fmod return NaN.
        if (looping && duration > 0) time_ = std::fmod(time_, duration);
        pendingEmission_ += rateOverTime * emitSeconds;
        // Only whole particles are emitted and the fraction is carried over. At rate 10 with steps
        // of 0.016, each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        const int whole = static_cast<int>(pendingEmission_);
        pendingEmission_ -= static_cast<float>(whole);
        Emit(whole);
        if (!looping && time_ >= duration) emitting_ = false;
    }
    // Once emission has ended, playing_ lasts until the list is empty.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// In the text, emitting is tested first because an emitting system is also playing; "stopping" is
// left for one that only has particles to finish.
void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& t) {
    t.base<EffectRenderer>()
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit))
        .text([](const ParticleSystem& ps) {
            // What the headless dump shows.
            return std::string(ps.isEmitting() ? "emitting" : ps.isPlaying() ? "stopping" : "stopped") + ", " +
                   std::to_string(ps.particleCount()) + " particles";
        });
}

void RegisterEffectTypes() {
    Registry& r = Registry::Global();
    r.Add<GradientColorKey>("GradientColorKey");
    r.Add<Gradient>("Gradient");
    r.Add<EffectRenderer>("EffectRenderer");
    r.Add<LineRenderer>("LineRenderer");
    r.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
