#pragma once
// A particle effect simulated on the CPU: particles are emitted from the
// object's position along its +Z (spread over a cone), move at a constant
// speed, and die when their lifetime is over. The list is kept headless too,
// so tests and the dump see what the window would draw.

#include <optional>
#include <vector>

#include "platform/effects/line_renderer.h"

namespace engine {

struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float size = 1;
    Color startColor;
    Color color;  // startColor tinted by colorOverLifetime
    float lifetime = 1;
    float age = 0;
};

// What one Emit call sets on its particles; whatever is left out comes from
// the system's own settings.
struct EmitParams {
    std::optional<Vector3> position;  // world space
    std::optional<Vector3> velocity;
    std::optional<Quaternion> rotation;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
};

class ParticleSystem : public EffectRenderer {
public:
    float duration = 5;      // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    float rateOverTime = 10;  // particles per second while emitting
    float spreadAngle = 25;   // degrees from +Z
    int maxParticles = 1000;
    Gradient colorOverLifetime;  // white: no tint

    // Play and Stop act on the particle systems under this object too.
    void Play();
    // Stops emitting; live particles finish their lives. With clear they go at once.
    void Stop() { Stop(false); }
    void Stop(bool clear);
    void Clear();
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    // One particle at a world position and rotation.
    void Emit(const Vector3& position, const Quaternion& rotation);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }  // seconds into the current cycle

    static void Bind(TypeBuilder<ParticleSystem>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Simulate(float seconds);
    Particle MakeParticle() const;
    void Add(const Particle& p);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float pendingEmission_ = 0;
};

// Registers LineRenderer, ParticleSystem, their shared base and the gradient records.
void RegisterEffectTypes();

}  // namespace engine
