#include "platform/app/asset_loaders.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/wav.h"
#include "platform/core/asset.h"
#include "platform/effects/material.h"
#include "platform/effects/material_file.h"
#include "platform/render/bitmap.h"
#include "platform/render/mesh_file.h"
#include "platform/timeline/timeline_asset.h"

namespace engine {

void InstallAssetLoaders(AssetStore& assets) {
    assets.SetLoader<Sprite>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        auto bitmap = ReadBitmap(file, error);
        if (!bitmap) return nullptr;
        auto sprite = std::make_shared<BitmapSprite>();
        sprite->size = Vector2(static_cast<float>(bitmap->width), static_cast<float>(bitmap->height));
        sprite->bitmap = std::move(*bitmap);
        return sprite;
    });
    assets.SetLoader<Mesh>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ReadObjMesh(file, error);
    });
    assets.SetLoader<AudioClip>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ReadWavClip(file, error);
    });
    assets.SetLoader<AnimationClip>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ReadAnimationClip(file, error);
    });
    assets.SetLoader<AnimatorController>(
        [&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return ReadAnimatorController(file, assets, error);
        });
    assets.SetLoader<TimelineAsset>(
        [&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return ReadTimelineAsset(file, assets, error);
        });
    assets.SetLoader<Material>([&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ReadMaterialFile(file, assets, error);
    });
}

}  // namespace engine
