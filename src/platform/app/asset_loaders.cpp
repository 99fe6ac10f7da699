/*
 * Tells the asset store how to read each kind of asset from a file. Most loaders pass the path
 * straight to one reader. Meshes, animation clips and materials may also be parts of a model file,
 * and those are fetched from the loaded model by LoadModelPart, which goes back through the store.
 */
#include "platform/app/asset_loaders.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/sound_file.h"
#include "platform/core/asset.h"
#include "platform/effects/material.h"
#include "platform/effects/material_file.h"
#include "platform/render/bitmap.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh_file.h"
#include "platform/timeline/timeline_asset.h"

namespace engine {

namespace {

// The store loads by paths relative to its root with forward slashes, so the full path a loader
// receives is turned back into that form.
std::string ContentPath(const AssetStore& assets, const std::filesystem::path& file) {
    return file.lexically_relative(assets.root()).generic_string();
}

// Looks at the file name alone, so a '#' in a folder name does not count.
bool IsModelPart(const std::filesystem::path& file) { return file.filename().string().find('#') != std::string::npos; }

// "models/pc.glb#mesh3.0": a mesh or material of a model file, read with the model.
template <class T>
std::shared_ptr<Asset> LoadModelPart(AssetStore& assets, const std::filesystem::path& file, const char* kind,
                                     std::string& error) {
    std::string modelPath;
    std::string part;
    SplitModelPartPath(ContentPath(assets, file), modelPath, part);
    // The model is requested as a ModelDocument, the kind its loader is installed under, then cast
    // to Model, which has the parts. If the load fails, `error` already holds the reason.
    const auto model = std::dynamic_pointer_cast<Model>(assets.Load<ModelDocument>(modelPath, error));
    if (!model) return nullptr;
    // A part of another kind fails the cast, so asking for a mesh by a material's name gives the
    // same error as a name that does not exist.
    auto found = std::dynamic_pointer_cast<T>(model->Part(part));
    if (!found) error = modelPath + ": the model has no " + kind + " '" + part + "'";
    return found;
}

}  // namespace

// Several loaders capture the store by reference, so it must stay at the same address for as long
// as they can be called.
void InstallAssetLoaders(AssetStore& assets) {
    assets.SetLoader<Sprite>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        auto bitmap = ReadBitmap(file, error);
        if (!bitmap) return nullptr;
        auto sprite = std::make_shared<BitmapSprite>();
        sprite->size = Vector2(static_cast<float>(bitmap->width), static_cast<float>(bitmap->height));
        sprite->bitmap = std::move(*bitmap);
        // Slicing is read last, into a sprite that already has its size and bitmap. If it fails,
        // the whole sprite is refused.
        if (!ReadSpriteSlicing(file, *sprite, error)) return nullptr;
        return sprite;
    });
    assets.SetLoader<ModelDocument>([&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ReadGltfModel(file, ContentPath(assets, file), error);
    });
    assets.SetLoader<Mesh>([&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        if (IsModelPart(file)) return LoadModelPart<Mesh>(assets, file, "mesh", error);
        return ReadObjMesh(file, error);
    });
    assets.SetLoader<AudioClip>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ReadSoundClip(file, error);
    });
    assets.SetLoader<AnimationClip>([&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        if (IsModelPart(file)) return LoadModelPart<AnimationClip>(assets, file, "animation", error);
        return ReadAnimationClip(file, error);
    });
    assets.SetLoader<AnimatorController>(
        [&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            // The store is passed on because a controller loads the clips of its states through
            // it.
            return ReadAnimatorController(file, assets, error);
        });
    assets.SetLoader<TimelineAsset>(
        [&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return ReadTimelineAsset(file, assets, error);
        });
    assets.SetLoader<Material>([&assets](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        if (IsModelPart(file)) return LoadModelPart<Material>(assets, file, "material", error);
        return ReadMaterialFile(file, assets, error);
    });
}

}  // namespace engine
