/*
 * Turns a JSON controller file into an AnimatorController and looks up states and their behaviours
 * by name or index. ReadAnimatorController parses the file and hands it to a ControllerReader,
 * which fills parameters first, then states, then transitions, because conditions look up
 * parameters and transitions look up states that are already in the controller. Problems are
 * gathered in one shared list and reading goes on where it can, so a single load can report
 * several mistakes. That list is judged once at the end, and a controller that fails there is
 * dropped instead of being returned half read.
 */
#include "platform/animation/animator_controller.h"

#include <nlohmann/json.hpp>

#include <functional>

#include "platform/core/field_codec.h"
#include "platform/core/json_file.h"
#include "platform/core/read_context.h"
#include "platform/core/registry.h"

namespace engine {

namespace {

using nlohmann::json;

// The spellings a file may use for "type". Named compares them exactly, so "Float" with a capital
// is refused.
const std::vector<std::pair<std::string, AnimatorParameterType>> kParameterTypes = {
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger},
};
const std::vector<std::pair<std::string, ConditionMode>> kModes = {
    {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
    {"Less", ConditionMode::Less},       {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual},
};

// Looks up a JSON string in a small table by linear search. On a value that is not a string, or a
// name not in the table, it returns false and leaves `out` as it was, so the caller's default
// survives.
template <class T>
bool Named(const std::vector<std::pair<std::string, T>>& table, const json& j, T& out) {
    if (!j.is_string()) return false;
    for (const auto& [name, value] : table)
        if (name == j.get<std::string>()) {
            out = value;
            return true;
        }
    return false;
}

// Holds what one read shares: the store that clips load through and the error list. Methods add to
// the list and either skip the bad entry or carry on with a fallback; they do not throw errors of
// their own.
struct ControllerReader {
    AssetStore& assets;
    std::vector<std::string> errors;

    // A missing key gives the fallback silently, while a value of the wrong kind gives it with an
    // error. Booleans count as 1 or 0, so a bool parameter can be written "default": true and is
    // stored as 1.
    float Number(const json& j, const char* key, float fallback, const std::string& where) {
        if (!j.contains(key)) return fallback;
        if (j[key].is_number()) return j[key].get<float>();
        if (j[key].is_boolean()) return j[key].get<bool>() ? 1.0f : 0.0f;
        errors.push_back(where + "." + key + ": expected a number");
        return fallback;
    }

    void Parameters(const json& j, AnimatorController& c) {
        if (!j.is_object()) return errors.push_back("parameters: expected an object of parameter names");
        for (const auto& [name, p] : j.items()) {
            const std::string where = "parameters." + name;
            AnimatorParameter parameter{name, AnimatorParameterType::Float, 0};
            // The object test must come first, because value() throws on anything else. A missing
            // "type" becomes a null value, which Named refuses like any other value that is not a
            // string.
            if (!p.is_object() || !Named(kParameterTypes, p.value("type", json()), parameter.type)) {
                errors.push_back(where + ": expected {\"type\": float, int, bool or trigger}");
                continue;
            }
            parameter.defaultValue = Number(p, "default", 0, where);
            c.parameters.push_back(parameter);
        }
    }

    // A state without a usable name, or with a name already taken, is dropped. Any other mistake
    // is reported but the state is still added, so transitions that name it do not raise further
    // errors. The index in messages is the place in the file, which can differ from the place in
    // c.states once an entry was dropped.
    void State(const json& s, std::size_t index, AnimatorController& c) {
        const std::string where = "states[" + std::to_string(index) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return errors.push_back(where + ": expected an object with a name");
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        if (c.FindState(state.name) >= 0) return errors.push_back(where + ": a second state named " + state.name);
        if (s.contains("clip")) {
            std::string error;
            if (!s["clip"].is_string()) errors.push_back(where + ".clip: expected a clip path");
            else if (!(state.clip = assets.Load<AnimationClip>(s["clip"].get<std::string>(), error)))
                errors.push_back(where + ".clip: " + error);
        }
        state.speed = Number(s, "speed", 1, where);
        // An explicit "loop" wins, as a boolean or a number other than 0. Without one the clip's
        // own setting decides, and a state with no clip loops.
        state.loop = s.contains("loop") ? Number(s, "loop", 1, where) != 0 : (state.clip ? state.clip->loop : true);
        if (s.contains("enter")) {
            if (!s["enter"].is_object()) errors.push_back(where + ".enter: expected an object of bool parameters");
            else
                for (const auto& [name, value] : s["enter"].items()) {
                    if (value.is_boolean()) state.setOnEnter.emplace_back(name, value.get<bool>());
                    else errors.push_back(where + ".enter." + name + ": expected true or false");
                }
        }
        // The state must be in the list before its behaviours are read, because Behaviours
        // attaches them to the last state.
        c.states.push_back(std::move(state));
        if (s.contains("behaviours")) Behaviours(s["behaviours"], where + ".behaviours", c);
    }

    // Makes one behaviour for each usable entry and fills its fields from the same JSON object. An
    // entry whose type is not registered is reported and skipped, and the rest are still read.
    void Behaviours(const json& list, const std::string& where, AnimatorController& c) {
        const int state = static_cast<int>(c.states.size()) - 1;
        if (!list.is_array()) return errors.push_back(where + ": expected a list of behaviours");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const json& b = list[i];
            const std::string type = b.is_object() ? b.value("type", std::string()) : std::string();
            auto behaviour = MakeStateMachineBehaviour(type);
            if (!behaviour) {
                errors.push_back(at + ": expected an object whose \"type\" names a state behaviour");
                continue;
            }
            // "type" chose the class and is not one of its fields, so it is removed before the
            // record is read. The list is const, hence the copy.
            json fields = b;
            fields.erase("type");
            std::vector<std::function<void(const IdTable&)>> fixups;
            ReadContext ctx;
            ctx.file = at;
            ctx.errors = &errors;
            ctx.assets = &assets;
            ctx.fixups = &fixups;
            ReadRecord(Registry::Global().Find(type), behaviour.get(), fields, ctx);
            c.AddBehaviour(state, std::move(behaviour));
        }
    }

    // Parameters must have been read before this runs. An unknown parameter is reported, but the
    // condition is still added, so its threshold gets checked as well.
    void Condition(const json& j, const std::string& where, AnimatorTransition& t, const AnimatorController& c) {
        AnimatorCondition condition;
        if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string() ||
            !Named(kModes, j.value("mode", json()), condition.mode))
            return errors.push_back(where + ": expected {\"parameter\": name, \"mode\": If, IfNot, Greater, Less, "
                                            "Equals or NotEqual}");
        condition.parameter = j["parameter"].get<std::string>();
        bool known = false;
        for (const AnimatorParameter& p : c.parameters) known = known || p.name == condition.parameter;
        if (!known) errors.push_back(where + ": no parameter named " + condition.parameter);
        condition.threshold = Number(j, "threshold", 0, where);
        t.conditions.push_back(condition);
    }

    // Both ends are kept as names, not indexes, and are only checked against the states read so
    // far. Unknown names are reported without stopping, so mistakes in the conditions show up in
    // the same load.
    void Transition(const json& j, std::size_t index, AnimatorController& c) {
        const std::string where = "transitions[" + std::to_string(index) + "]";
        if (!j.is_object() || !j.contains("from") || !j["from"].is_string() || !j.contains("to") || !j["to"].is_string())
            return errors.push_back(where + ": expected {\"from\": state or Any, \"to\": state}");
        AnimatorTransition t;
        t.from = j["from"].get<std::string>();
        t.to = j["to"].get<std::string>();
        // "Any" stands for every source state and needs no entry in the list. It has no such
        // meaning in "to", which must name a real state.
        if (t.from != "Any" && c.FindState(t.from) < 0) errors.push_back(where + ".from: no state named " + t.from);
        if (c.FindState(t.to) < 0) errors.push_back(where + ".to: no state named " + t.to);
        // The fallbacks are the struct's own defaults, so leaving out both keys gives a 0.25
        // second fade and an exit time of -1, meaning none.
        t.duration = Number(j, "duration", t.duration, where);
        t.exitTime = Number(j, "exitTime", t.exitTime, where);
        const json conditions = j.value("conditions", json::array());
        if (!conditions.is_array()) errors.push_back(where + ".conditions: expected a list");
        else
            for (std::size_t i = 0; i < conditions.size(); ++i)
                Condition(conditions[i], where + ".conditions[" + std::to_string(i) + "]", t, c);
        c.transitions.push_back(std::move(t));
    }

    void Controller(const json& j, AnimatorController& c) {
        for (const auto& [key, value] : j.items())
            if (key != "parameters" && key != "states" && key != "transitions" && key != "defaultState")
                errors.push_back("unknown key \"" + key + "\" (expected parameters, states, transitions, defaultState)");
        if (j.contains("parameters")) Parameters(j["parameters"], c);
        const json states = j.value("states", json::array());
        // A missing key arrives here as an empty list and fails the same way. Stopping here avoids
        // an error for each transition, since no state name could be found.
        if (!states.is_array() || states.empty()) return errors.push_back("states: expected a list of at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) State(states[i], i, c);
        const json transitions = j.value("transitions", json::array());
        if (!transitions.is_array()) errors.push_back("transitions: expected a list");
        else
            for (std::size_t i = 0; i < transitions.size(); ++i) Transition(transitions[i], i, c);
        // Without the key the first state that was read becomes the default. If every state was
        // refused there is none, and the check below reports that too.
        c.defaultState = j.value("defaultState", c.states.empty() ? std::string() : c.states.front().name);
        if (c.FindState(c.defaultState) < 0) errors.push_back("defaultState: no state named " + c.defaultState);
    }
};

}  // namespace

// Returns a reference, so out of range indexes need an object that outlives the call: the shared
// empty list. Those include states after the last one with behaviours, because `behaviours` may be
// shorter than `states`.
const StateBehaviours& AnimatorController::BehavioursOf(int state) const {
    static const StateBehaviours none;
    return state >= 0 && static_cast<std::size_t>(state) < behaviours.size() ? behaviours[static_cast<std::size_t>(state)]
                                                                              : none;
}

// Grows the outer list just far enough. Adding to state 3 of an empty list makes four entries,
// with 0 to 2 left empty, which keeps behaviours[i] lined up with states[i]. A negative index is
// ignored.
void AnimatorController::AddBehaviour(int state, std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (state < 0) return;
    if (behaviours.size() <= static_cast<std::size_t>(state)) behaviours.resize(static_cast<std::size_t>(state) + 1);
    behaviours[static_cast<std::size_t>(state)].push_back(std::move(behaviour));
}

// The index returned is also the one BehavioursOf and AddBehaviour take. The search is linear and
// the first match wins; the reader keeps names unique.
int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> ReadAnimatorController(const std::filesystem::path& file, AssetStore& assets,
                                                           std::string& error) {
    const auto j = ReadJsonObjectFile(file, "animation controller", error);
    if (!j) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    ControllerReader reader{assets, {}};
    reader.Controller(*j, *controller);
    if (!NoFileErrors(reader.errors, file, "animation controller", error)) return nullptr;
    return controller;
}

}  // namespace engine
