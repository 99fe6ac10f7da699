#pragma once
// LayerMask as an authored field: the bits as an integer (5 is layers 0 and 2),
// or a list of layer names and numbers (["Default", 8]).

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/physics/layer_mask.h"

namespace engine {

template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& j, LayerMask& out, const ReadContext& ctx) {
        if (j.is_number_integer()) {
            out.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
            return;
        }
        if (!j.is_array()) return ctx.Error("expected a layer mask: an integer or a list of layers");
        LayerMask mask;
        for (const auto& layer : j) {
            const int n = layer.is_number_integer() ? layer.get<int>()
                          : layer.is_string()       ? LayerMask::NameToLayer(layer.get<std::string>())
                                                    : -1;
            if (n < 0 || n >= LayerMask::kLayerCount) return ctx.Error("unknown layer " + layer.dump());
            mask.value |= 1u << n;
        }
        out = mask;
    }
    static void Copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
};

}  // namespace engine
