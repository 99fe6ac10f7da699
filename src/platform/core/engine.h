#pragma once
// The running engine: owns the world, time, routines and services, and runs
// one frame at a time. Exactly one engine is current; game code reaches it
// through the static facades (Time, Debug, Random, PlayerPrefs, Input, ...).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

class World;
class Scheduler;
class DelayedCalls;
class SceneService;
class KeyValueStore;
class InputState;
class RandomSource;

// Points in the frame where modules (physics, UI, rendering) plug in.
enum class FramePhase {
    Input,           // 1: sample input
    PhysicsStep,     // 2: after each step's physics-step callbacks (trigger events)
    PressEvents,     // 3: press events on colliders and widgets
    Timeline,        // 5: after the timed routines and delayed calls: timeline directors
    Animation,       // 5: after the timelines, before late updates
    Render,          // 6: after late updates
    EndOfFrame,      // 7: after destroys and scene loads
};

// A module's per-engine state (UI events, physics, ...), owned by the engine.
class EngineService {
public:
    virtual ~EngineService() = default;
};

struct EngineConfig {
    std::filesystem::path contentRoot;  // holds scenes/, templates/, build.json
    std::filesystem::path dataDir;      // persistent data folder (store, saves, caches)
    std::uint64_t seed = 0;             // 0: seeded from the clock
    // Sinks attached before anything is loaded, so start-up reports (a damaged
    // store, a bad build list) reach them.
    std::vector<std::shared_ptr<LogSink>> logSinks;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code talks to. Throws EngineError when there is none.
    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame that took `unscaledSeconds` of real (or simulated) time.
    void Frame(float unscaledSeconds);

    using PhaseHook = std::function<void()>;
    void AddPhaseHook(FramePhase phase, PhaseHook hook);

    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.push_back(std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    const EngineConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    Log& log() { return log_; }
    World& world() { return *world_; }
    Scheduler& scheduler() { return *scheduler_; }
    DelayedCalls& delayedCalls() { return *delayedCalls_; }
    SceneService& scenes() { return *scenes_; }
    KeyValueStore& store() { return *store_; }
    InputState& input() { return *input_; }
    RandomSource& random() { return *random_; }

    // The app asked to end (a quit button): the runner stops after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void RunPhase(FramePhase phase);
    void AdvanceTime(float unscaledSeconds);
    void RunPhysicsSteps();

    EngineConfig config_;
    TimeState time_;
    Log log_;
    double fixedAccumulator_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<RandomSource> random_;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneService> scenes_;
    std::vector<std::vector<PhaseHook>> hooks_;
    Engine* previous_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace engine
