#pragma once
// Seedable random numbers with the engine's range conventions. PCG32 (XSH RR)
// underneath, so one seed gives the same sequence on every machine and compiler.

#include <cstdint>

#include "platform/math/types.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) { InitState(seed); }

    void InitState(std::uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max, both included (in either order).
    float Range(float min, float max);
    float value();  // in [0, 1], both included
    Vector3 insideUnitSphere();  // uniform in the ball of radius 1
    Vector2 insideUnitCircle();  // uniform in the disc of radius 1

    std::uint32_t NextUInt32();

private:
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound), bound > 0

    std::uint64_t state_ = 0;
};

// The running engine's random source, as game code reaches it.
struct Random {
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
};

}  // namespace engine
