#include "platform/core/random.h"

#include <cmath>

#include "platform/core/engine.h"

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 as in PCG's reference demo, so our output can be checked against its published values.
constexpr std::uint64_t kIncrement = (54u << 1u) | 1u;
constexpr float kToUnit = 1.0f / 16777215.0f;  // 24 random bits onto [0, 1], ends included

}  // namespace

void RandomSource::InitState(std::uint64_t seed) {
    // The reference PCG seeding: step, add the seed, step.
    state_ = 0;
    NextUInt32();
    state_ += seed;
    NextUInt32();
}

std::uint32_t RandomSource::NextUInt32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::uint32_t RandomSource::Below(std::uint32_t bound) {
    // Rejects the few low draws that would make some results likelier than others.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t draw = NextUInt32();
        if (draw >= threshold) return draw % bound;
    }
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float RandomSource::Range(float min, float max) {
    // std::lerp is exact at both ends and never leaves [min, max].
    return std::lerp(min, max, value());
}

float RandomSource::value() { return static_cast<float>(NextUInt32() >> 8u) * kToUnit; }

Vector3 RandomSource::insideUnitSphere() {
    for (;;) {
        // Drawn one per statement: argument order is unspecified, the sequence must not be.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const Vector3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 RandomSource::insideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const Vector2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void Random::InitState(std::uint64_t seed) { Engine::Current().random().InitState(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::Current().random().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
float Random::value() { return Engine::Current().random().value(); }
Vector3 Random::insideUnitSphere() { return Engine::Current().random().insideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Engine::Current().random().insideUnitCircle(); }

}  // namespace engine
