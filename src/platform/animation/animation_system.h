#pragma once
// The animation phase of the frame: every live animator is evaluated, then
// every live pose solver (ground contact) corrects the pose it left. Both keep
// a register of live components, filled on enable and emptied on disable.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace engine {

class Animator;
class Component;

// A component that adjusts bones after the animators have written them.
// Solvers run by ascending order, so each works on the pose the earlier ones
// left: the body's placement first, then limbs, then the head, then fingers.
class PoseSolver {
public:
    enum Order { kBody = 0, kLimbs = 10, kHead = 20, kFingers = 30 };

    virtual ~PoseSolver() = default;
    virtual void SolvePose() = 0;
    virtual int SolveOrder() const { return kBody; }
};

// A solver component that stands in the animation phase while it is enabled.
class PoseSolverComponent : public Component, public PoseSolver {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

class AnimationSystem : public EngineService {
public:
    static AnimationSystem& Install(Engine& engine);
    static AnimationSystem* Of(Engine& engine);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void AddSolver(Component& solver);  // must implement PoseSolver; kept sorted by SolveOrder
    void RemoveSolver(Component& solver);

    // The whole phase: animators, then solvers.
    void Run();

private:
    Engine* engine_ = nullptr;
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Component>> solvers_;
};

}  // namespace engine
