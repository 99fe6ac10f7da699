#pragma once
// The drawing quality a slow machine can lower: the sun's shadow map and 4x
// multisampling, both on at "high" (the default), both off at "low".
// The store key "gearmonger.renderQuality" (1 high, 0 low) holds the
// player's choice; the command line's --quality overrides it for one run.

#include <optional>
#include <string_view>

namespace engine {

struct RenderQuality {
    bool shadows = true;
    bool multisampling = true;

    static RenderQuality High() { return {true, true}; }
    static RenderQuality Low() { return {false, false}; }
    bool operator==(const RenderQuality&) const = default;
};

inline constexpr const char* kRenderQualityKey = "gearmonger.renderQuality";

// "high" or "low"; nothing for anything else.
inline std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
    if (text == "high") return RenderQuality::High();
    if (text == "low") return RenderQuality::Low();
    return std::nullopt;
}

// The store's value: 0 is low, anything else (or no entry) high.
inline RenderQuality RenderQualityFromStore(int value) { return value == 0 ? RenderQuality::Low() : RenderQuality::High(); }

}  // namespace engine
