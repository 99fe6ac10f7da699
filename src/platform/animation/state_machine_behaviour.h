#pragma once
// Hooks on the states of an animation controller: a behaviour attached to a
// state hears when an animator enters it, every evaluation while it plays,
// and when it leaves it. Controller files attach them by registered name:
//
//   {"name": "Walk", "behaviours": [{"type": "m_AnimatorSetBool", "BoolString": "StickToGround"}]}
//
// One instance per state of the controller asset, shared by the animators
// playing it: behaviours keep no per-animator state.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/registry.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

using StateMachineBehaviourFactory = std::function<std::shared_ptr<StateMachineBehaviour>()>;

void AddStateMachineBehaviourFactory(std::string name, StateMachineBehaviourFactory make);
// A new behaviour of the registered type `name`, or nullptr.
std::shared_ptr<StateMachineBehaviour> MakeStateMachineBehaviour(std::string_view name);

// Registers T's fields (its Bind) and lets controller files attach it by `name`.
template <class T>
void RegisterStateMachineBehaviour(std::string name) {
    Registry::Global().Add<T>(name);
    AddStateMachineBehaviourFactory(std::move(name), [] { return std::make_shared<T>(); });
}

}  // namespace engine
