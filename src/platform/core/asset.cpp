/*
 * Checks content paths and loads assets through a cache keyed by kind and path. LoadAs tries the
 * store's own loader first, then the shared one, then the default constructor, and stamps name and
 * path on the result.
 */
#include "platform/core/asset.h"

namespace engine {

bool IsSafeContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

std::unordered_map<std::type_index, AssetStore::SharedLoader>& AssetStore::SharedLoaders() {
    static std::unordered_map<std::type_index, SharedLoader> loaders;
    return loaders;
}

std::shared_ptr<Asset> AssetStore::LoadAs(std::type_index kind, const std::string& path, std::string& error,
                                          const std::function<std::shared_ptr<Asset>()>& makeDefault) {
    if (!IsSafeContentPath(path)) {
        error = "asset path '" + path + "' must be a relative path inside the content folder";
        return nullptr;
    }
    // With the kind in the key, one path loaded as two kinds gives two separate assets.
    const std::string key = std::string(kind.name()) + '|' + path;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    std::shared_ptr<Asset> asset;
    if (auto loader = loaders_.find(kind); loader != loaders_.end()) {
        asset = loader->second(root_ / path, error);
        // A failed load isn't cached, so the next request runs the loader again.
        if (!asset) return nullptr;
    } else if (auto shared = SharedLoaders().find(kind); shared != SharedLoaders().end()) {
        asset = shared->second(root_ / path, *this, error);
        if (!asset) return nullptr;
    } else {
        // No file is read here, and error is left untouched.
        asset = makeDefault();
    }
    asset->path = path;
    asset->name = std::filesystem::path(path).stem().string();
    cache_.emplace(key, asset);
    return asset;
}

}  // namespace engine
