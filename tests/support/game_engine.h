#pragma once
// An engine that runs the game's own content as the game does: every game type
// registered, the content folder of the repository, and the asset loaders for
// its models, textures, clips and sounds.

#include <memory>
#include <utility>

#include "app/register_types.h"
#include "platform/app/asset_loaders.h"
#include "platform/core/engine.h"
#include "platform/core/scene_service.h"

namespace game_testing {

// `config` may bring a seed and log sinks; its content root is the game's.
inline std::unique_ptr<engine::Engine> GameEngine(engine::EngineConfig config = {}) {
    app::RegisterGameTypes();
    config.contentRoot = GM_CONTENT_DIR;
    auto made = std::make_unique<engine::Engine>(std::move(config));
    engine::InstallAssetLoaders(made->scenes().assets());
    return made;
}

}  // namespace game_testing
