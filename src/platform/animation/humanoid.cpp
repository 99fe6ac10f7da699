/*
 * Translates between humanoid bone identifiers and their names through one table indexed by the
 * enum's value.
 */
#include "platform/animation/humanoid.h"

#include <array>

namespace engine {

namespace {
// The order must match HumanBodyBones entry for entry. A missing name would still compile and
// leave an empty one at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(HumanBodyBones::LastBone)> kNames = {
    "Hips",          "Spine",         "Chest",        "Neck",          "Head",         "LeftUpperArm",
    "LeftLowerArm",  "LeftHand",      "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    const auto i = static_cast<std::size_t>(bone);
    // LastBone and values outside the enum give an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

}  // namespace engine
