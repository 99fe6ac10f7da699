#pragma once
// The drawing quality a slow machine can lower: the sun's shadow map, 4x
// multisampling, normal maps and point lights, all on at "high", off at "low",
// where the 3D scene is also drawn at three quarters of the window's resolution
// (and stretched to it; the widgets stay sharp). The store key
// "gearmonger.renderQuality" (1 high, 0 low) holds the player's choice;
// without it the quality is high on a graphics card and low on a software
// rasteriser. The command line's --quality overrides it for one run.

#include <optional>
#include <string_view>

namespace engine {

struct RenderQuality {
    bool shadows = true;
    bool multisampling = true;
    float sceneScale = 1;  // of the window's width and height, for the 3D scene

    static RenderQuality High() { return {true, true, 1}; }
    static RenderQuality Low() { return {false, false, 0.75f}; }
    bool operator==(const RenderQuality&) const = default;
};

inline constexpr const char* kRenderQualityKey = "gearmonger.renderQuality";

// "high" or "low"; nothing for anything else.
inline std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
    if (text == "high") return RenderQuality::High();
    if (text == "low") return RenderQuality::Low();
    return std::nullopt;
}

// The store's value when it has none.
inline constexpr int kAutoRenderQuality = -1;

// The store's value: 0 is low, kAutoRenderQuality follows the renderer, anything else is high.
inline RenderQuality RenderQualityFromStore(int value, bool softwareRenderer) {
    if (value == kAutoRenderQuality) return softwareRenderer ? RenderQuality::Low() : RenderQuality::High();
    return value == 0 ? RenderQuality::Low() : RenderQuality::High();
}

// Mesa's and Google's CPU rasterisers, by the GL_RENDERER string.
inline bool IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace engine
