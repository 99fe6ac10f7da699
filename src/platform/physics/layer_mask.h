#pragma once
// Layer masks: bit n stands for layer n (0 to 31, Object::layer).

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    // The layers with names of their own; every other layer is unnamed.
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return LayerMask{0xffffffffu}; }
    static constexpr LayerMask Nothing() { return LayerMask{0}; }
    // What ray casts and presses see unless told otherwise: all but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask{~(1u << kIgnoreRaycast)}; }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int layer : layers)
            if (layer >= 0 && layer < kLayerCount) m.value |= 1u << layer;
        return m;
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value >> layer & 1u) != 0;
    }

    // -1 for a name no layer has; "" for an unnamed layer.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
