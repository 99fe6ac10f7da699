#pragma once
// Scene-file reading of the rig's numbered choices: a number outside the
// list is a content error naming the field, not a silent fallback.

#include <string>

#include "platform/camera_rig/camera_blend.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/core/field_codec.h"

namespace engine {

template <class E, int Last>
struct NumberedChoiceCodec {
    static void Read(const nlohmann::json& j, E& out, const ReadContext& ctx) {
        if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= Last) out = static_cast<E>(j.get<int>());
        else ctx.Error("expected an integer from 0 to " + std::to_string(Last));
    }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<BlendStyle> : NumberedChoiceCodec<BlendStyle, 7> {};
template <>
struct FieldCodec<UpdateMethod> : NumberedChoiceCodec<UpdateMethod, 3> {};

}  // namespace engine
