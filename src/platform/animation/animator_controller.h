#pragma once
// An animation controller asset: parameters with defaults, named states
// (clip, speed, loop, parameters set on entry, behaviours) and the transitions between
// them on conditions. Read from a content file (docs/content-format.md).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/state_machine_behaviour.h"
#include "platform/core/asset.h"

namespace engine {

class AssetStore;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool loop = true;
    std::vector<std::pair<std::string, bool>> setOnEnter;  // bool parameters written on entry
};

using StateBehaviours = std::vector<std::shared_ptr<StateMachineBehaviour>>;

struct AnimatorTransition {
    std::string from;  // a state name, or "Any"
    std::string to;
    float duration = 0.25f;  // cross-fade, seconds
    float exitTime = -1;     // normalised time the state must have reached; below 0: none
    std::vector<AnimatorCondition> conditions;  // all must hold
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    // The behaviours of states[i] at behaviours[i]; shorter when the last states have none.
    std::vector<StateBehaviours> behaviours;

    // -1 when there is no state of that name.
    int FindState(const std::string& stateName) const;
    // Empty for a state without behaviours.
    const StateBehaviours& BehavioursOf(int state) const;
    void AddBehaviour(int state, std::shared_ptr<StateMachineBehaviour> behaviour);
};

// Nothing (and `error` naming the file and the entry) for a file that is not such a controller.
// Clips are loaded through `assets`.
std::shared_ptr<AnimatorController> ReadAnimatorController(const std::filesystem::path& file, AssetStore& assets,
                                                           std::string& error);

}  // namespace engine
