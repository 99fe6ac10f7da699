#pragma once
// The animation phase of the frame: every live animator is evaluated, then
// every live pose solver (ground contact) corrects the pose it left. Both keep
// a register of live components, filled on enable and emptied on disable.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace engine {

class Animator;
class Component;

// A component that adjusts bones after the animators have written them.
class PoseSolver {
public:
    virtual ~PoseSolver() = default;
    virtual void SolvePose() = 0;
};

class AnimationSystem : public EngineService {
public:
    static AnimationSystem& Install(Engine& engine);
    static AnimationSystem* Of(Engine& engine);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void AddSolver(Component& solver);  // must implement PoseSolver
    void RemoveSolver(Component& solver);

    // The whole phase: animators, then solvers.
    void Run();

private:
    Engine* engine_ = nullptr;
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Component>> solvers_;
};

}  // namespace engine
