/*
 * Runs the animation phase over registers of animators and pose solvers. Components put themselves
 * in on enable and take themselves out on disable, and the engine service holding the registers is
 * created by the first one that needs it. The registers hold handles, which are checked again at
 * each component's turn.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Removes the item and, in the same pass, handles whose object is gone, so dead entries go away
// with each add or remove.
template <class T>
void Drop(std::vector<Handle<T>>& list, const T& item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Handle<T>& h) { return !h || h.get() == &item; }),
               list.end());
}
}  // namespace

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    // The early return keeps the phase hook from being added twice, which would evaluate each
    // animator twice a frame.
    if (AnimationSystem* existing = Of(engine)) return *existing;
    AnimationSystem& system = engine.AddService(std::make_unique<AnimationSystem>());
    system.engine_ = &engine;
    engine.AddPhaseHook(FramePhase::Animation, [&system] { system.Run(); });
    return system;
}

AnimationSystem* AnimationSystem::Of(Engine& engine) { return engine.FindService<AnimationSystem>(); }

void AnimationSystem::Add(Animator& animator) {
    // Dropping first keeps an animator from being listed twice; adding it again moves it to the
    // end.
    Drop(animators_, animator);
    animators_.emplace_back(&animator);
}
void AnimationSystem::Remove(Animator& animator) { Drop(animators_, animator); }
void AnimationSystem::AddSolver(Component& solver) {
    Drop(solvers_, solver);
    const auto orderOf = [](const Component& c) {
        const auto* s = dynamic_cast<const PoseSolver*>(&c);
        return s ? s->SolveOrder() : PoseSolver::kBody;
    };
    const int order = orderOf(solver);
    // Inserts before the first solver with a higher order, so equals stay in the order they were
    // added. With 0, 10 and 20 listed, a new 10 goes between the old 10 and the 20.
    const auto after = std::find_if(solvers_.begin(), solvers_.end(),
                                    [&](const Handle<Component>& h) { return h && orderOf(*h) > order; });
    solvers_.insert(after, Handle<Component>(&solver));
}
void AnimationSystem::RemoveSolver(Component& solver) { Drop(solvers_, solver); }

void PoseSolverComponent::OnEnable() { AnimationSystem::Install(Engine::Current()).AddSolver(*this); }

void PoseSolverComponent::OnDisable() {
    // Uses Of rather than Install, so disabling a component never creates the service.
    if (AnimationSystem* system = AnimationSystem::Of(Engine::Current())) system->RemoveSolver(*this);
}

void AnimationSystem::Run() {
    World& world = engine_->world();
    const float dt = engine_->time().deltaTime;
    // Copies: a callback may enable or disable animators.
    const std::vector<Handle<Animator>> animators = animators_;
    for (const Handle<Animator>& h : animators)
        if (Animator* a = h.get(); a && a->isActiveAndEnabled())
            world.Guarded(*a, "animation", [&] { a->Evaluate(dt); });
    // Copied only after the animators have run, so a solver added by one of their callbacks still
    // works in this pass.
    const std::vector<Handle<Component>> solvers = solvers_;
    for (const Handle<Component>& h : solvers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled())
            if (auto* s = dynamic_cast<PoseSolver*>(c)) world.Guarded(*c, "pose solver", [&] { s->SolvePose(); });
}

}  // namespace engine
