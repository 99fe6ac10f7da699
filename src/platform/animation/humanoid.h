#pragma once
// Humanoid bone identifiers. A character's bones are objects under its
// animator named exactly as below ("Hips", "LeftFoot", ...).

#include <optional>
#include <string_view>

#include "platform/core/enum_values.h"

namespace engine {

enum class HumanBodyBones {
    Hips, Spine, Chest, Neck, Head,
    LeftUpperArm, LeftLowerArm, LeftHand,
    RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
    LastBone  // not a bone: the number of identifiers
};

std::string_view HumanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);

template <>
struct EnumValues<HumanBodyBones> : EnumUpTo<HumanBodyBones::RightFoot> {};

}  // namespace engine
