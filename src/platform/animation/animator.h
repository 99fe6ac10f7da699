#pragma once
// The animation controller of a character: named parameters (floats, ints,
// bools, triggers) that game code sets and state machines read. Clip playback
// comes with the character work; the parameters are already the contract.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class Animator : public Component {
public:
    bool applyRootMotion = false;
    float speed = 1.0f;

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name) { bools_["trigger:" + std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { bools_.erase("trigger:" + std::string(name)); }
    bool IsTriggerSet(std::string_view name) const;

    static void Bind(TypeBuilder<Animator>& t);

private:
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, int> ints_;
    std::unordered_map<std::string, bool> bools_;
};

}  // namespace engine
