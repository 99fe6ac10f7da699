/*
 * Looks layer names up in a fixed table whose index is the layer number, and builds masks from
 * them.
 */
#include "platform/physics/layer_mask.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, LayerMask::kLayerCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Table entries past the listed names are empty, so an empty name would otherwise match an
    // unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? kNames[static_cast<std::size_t>(layer)] : std::string_view{};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    // "Default" and "UI" set bits 0 and 5, giving 33.
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) m.value |= 1u << layer;
    return m;
}

}  // namespace engine
