#pragma once
// The quality the page's canvas starts with. WebGL cannot add or drop
// multisampling once the game's context exists, so the player's stored choice
// is read from the data folder (IndexedDB, loaded before main) before the
// canvas opens, as the desktop reads it before its window opens.

#include <filesystem>
#include <optional>

#include "platform/render/render_quality.h"
#include "platform/storage/key_value_store.h"

namespace engine {

// The command line's quality, else the stored choice, else by the renderer:
// `softwareWebGl` is asked only then (it costs a throwaway context).
template <typename SoftwareProbe>
RenderQuality PageStartQuality(const std::optional<RenderQuality>& commandLine, const std::filesystem::path& dataDir,
                               SoftwareProbe&& softwareWebGl) {
    if (commandLine) return *commandLine;
    const int stored = PeekStoredInt(dataDir / kKeyValueStoreFileName, kRenderQualityKey).value_or(kAutoRenderQuality);
    return RenderQualityFromStore(stored, stored == kAutoRenderQuality && softwareWebGl());
}

}  // namespace engine
