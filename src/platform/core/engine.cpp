/*
 * Builds the engine's services, makes the new engine current and drives each frame through a fixed
 * order of steps. Frame advances time first, since physics steps, routines and delayed calls all
 * depend on it, and leaves destroys, scene work and saving to the end. Modules join in through
 * phase hooks. The facades at the bottom go through Current, so they throw when no engine exists.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/delayed_calls.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene_service.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"

namespace engine {

namespace {
Engine* g_current = nullptr;  // the engine the static facades reach

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), hooks_(static_cast<std::size_t>(FramePhase::EndOfFrame) + 1) {
    // The destructor puts this one back, so nested engines must be destroyed in reverse order of
    // construction.
    previous_ = g_current;
    // Current works from here on, but code called by the constructors below must not use a service
    // that is built later.
    g_current = this;
    for (const auto& sink : config_.logSinks) log_.AddSink(sink);
    // The callback reads world_ only when an error is reported, so the scheduler can be built
    // before the world.
    scheduler_ = std::make_unique<Scheduler>(time_, [this](Component* owner, const char* what) {
        if (owner) world_->ReportCallbackError(*owner, "routine", what);
        else log_.Error(what);
    });
    delayedCalls_ = std::make_unique<DelayedCalls>(time_);
    // The returned folder replaces the configured one, so persistentDataPath reports it as well.
    if (!config_.dataDir.empty()) config_.dataDir = EnsureDataFolder(config_.dataDir);
    store_ = config_.dataDir.empty()
                 ? std::make_unique<KeyValueStore>(log_)
                 : std::make_unique<KeyValueStore>(config_.dataDir / std::string(kKeyValueStoreFileName), log_);
    input_ = std::make_unique<InputState>();
    random_ = std::make_unique<RandomSource>(config_.seed ? config_.seed : ClockSeed());
    world_ = std::make_unique<World>(log_);
    scenes_ = std::make_unique<SceneService>(*this, *world_);
}

Engine::~Engine() {
    // The scene service was built on the world, so it goes before it.
    scenes_.reset();
    // Components die first, while the world is still reachable from their OnDisable and
    // OnDestroy; their routines and handles go with them.
    world_->Clear();
    world_.reset();
    // Saved after the world is cleared, so values stored in OnDisable or OnDestroy are included.
    store_->Save();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// The table is sized from EndOfFrame, so that phase must stay last in the enum.
void Engine::AddPhaseHook(FramePhase phase, PhaseHook hook) {
    hooks_[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

void Engine::RunPhase(FramePhase phase) {
    for (const auto& hook : hooks_[static_cast<std::size_t>(phase)]) {
        // Each hook has its own try, so after a standard exception the remaining hooks still run.
        try {
            hook();
        } catch (const std::exception& e) {
            log_.Error(e.what());
        }
    }
}

void Engine::AdvanceTime(float unscaledSeconds) {
    const float real = std::max(0.0f, unscaledSeconds);
    // Caps unscaled time too: with a maximum of 0.1, a frame of 2 seconds advances both clocks as
    // if it took 0.1.
    const float capped = std::min(real, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = capped;
    time_.unscaledTime += capped;
    time_.deltaTime = capped * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Engine::RunPhysicsSteps() {
    // While paused no step runs and the time already gathered is kept.
    if (time_.timeScale <= 0) return;
    // Time short of a full step carries over: with a step of 0.02, a total of 0.05 runs two steps
    // and leaves 0.01.
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // Round off float noise so 0.02 s frames give exactly one step each.
    for (int steps = 0; fixedAccumulator_ + 1e-9 >= step; ++steps) {
        // At the cap the backlog is dropped, so slow physics can't demand ever more steps in later
        // frames. A step of zero or less would never use up the accumulator.
        if (steps == kMaxPhysicsStepsPerFrame || step <= 0) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        // While this is set, Time::deltaTime returns the fixed step, for the fixed updates and the
        // PhysicsStep hooks alike.
        time_.inFixedTimeStep = true;
        world_->RunFixedUpdates();
        RunPhase(FramePhase::PhysicsStep);
        time_.inFixedTimeStep = false;
    }
    time_.fixedStepLag = fixedAccumulator_;
}

void Engine::Frame(float unscaledSeconds) {
    AdvanceTime(unscaledSeconds);
    input_->BeginFrame();
    RunPhase(FramePhase::Input);
    world_->RunStarts();  // a component's Start comes before its first physics step too
    RunPhysicsSteps();
    RunPhase(FramePhase::PressEvents);
    // Catches components added during physics or press events, before the updates run.
    world_->RunStarts();
    world_->RunUpdates();
    scenes_->AdvanceBackgroundLoads();  // before routines, so a loading screen shows this frame's progress
    scheduler_->ResumeDue();
    delayedCalls_->RunDue();
    RunPhase(FramePhase::Timeline);
    RunPhase(FramePhase::Animation);
    world_->RunLateUpdates();
    RunPhase(FramePhase::Render);
    // Destroys wait until after Render, and the store is saved after them to include what they
    // wrote.
    world_->FlushDestroys();
    scenes_->EndOfFrame();
    store_->Save();
    RunPhase(FramePhase::EndOfFrame);
}

// ---- facades ----

double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
double Time::fixedTime() { return Engine::Current().time().fixedTime; }
float Time::deltaTime() {
    const TimeState& t = Engine::Current().time();
    return t.inFixedTimeStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative scale would run game time backwards; zero pauses it and stops the physics steps.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }
float Time::maximumDeltaTime() { return Engine::Current().time().maximumDeltaTime; }

int Application::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }
std::string Application::persistentDataPath() { return Engine::Current().config().dataDir.string(); }

}  // namespace engine
