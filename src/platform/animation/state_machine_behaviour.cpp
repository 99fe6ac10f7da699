/*
 * Keeps a table of factories by name, from which controller files get their state behaviours.
 */
#include "platform/animation/state_machine_behaviour.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so registration during static initialisation works. std::less<> allows
// lookup by string_view.
std::map<std::string, StateMachineBehaviourFactory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviourFactory, std::less<>> factories;
    return factories;
}
}  // namespace

void AddStateMachineBehaviourFactory(std::string name, StateMachineBehaviourFactory make) {
    // Registering a name again replaces its factory.
    Factories()[std::move(name)] = std::move(make);
}

std::shared_ptr<StateMachineBehaviour> MakeStateMachineBehaviour(std::string_view name) {
    const auto found = Factories().find(name);
    return found == Factories().end() ? nullptr : found->second();
}

}  // namespace engine
