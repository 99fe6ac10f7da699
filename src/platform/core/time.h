#pragma once
// Game time as the engine keeps it, and the static facade game code reads.

#include <cstdint>
#include <string>

namespace engine {

// Physics steps one frame may run. A longer frame (a stall, a huge simulated
// frame time) drops the rest of its physics time instead of never finishing.
inline constexpr int kMaxPhysicsStepsPerFrame = 1000;

struct TimeState {
    double time = 0;           // scaled game time, seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedStepLag = 0;   // scaled time gathered towards the next physics step
    float deltaTime = 0;       // scaled time of this frame (after the cap)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's time
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: no target
    bool inFixedTimeStep = false;
};

struct Time {
    static double time();
    static double unscaledTime();
    static double fixedTime();
    // Inside a physics step this is the step length, as engines do.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static float maximumDeltaTime();
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The folder for the key-value store, save files and caches.
    static std::string persistentDataPath();
};

}  // namespace engine
