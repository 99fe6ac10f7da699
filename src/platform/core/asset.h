#pragma once
// Assets: shared, immutable-by-convention resources referenced from content
// (sound clips, sprites, materials, text). Loaded once per path and kind.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  // file name without folder and extension
    std::string path;  // content-relative path it was loaded from ("" when made in code)
};

// A generic asset for kinds with no loader of their own yet: it carries its name only.
class NamedAsset final : public Asset {};

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;
    // A loader for assets of kind T; a kind without a loader gets a NamedAsset-like T made by its default constructor.
    template <class T>
    void SetLoader(Loader loader) {
        loaders_[typeid(T)] = std::move(loader);
    }
    // A loader every store uses for kind T unless it has its own (kinds that
    // game code defines, such as settings assets). Set before stores load.
    using SharedLoader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, AssetStore& store, std::string& error)>;
    template <class T>
    static void SetSharedLoader(SharedLoader loader) {
        SharedLoaders()[typeid(T)] = std::move(loader);
    }

    // Loads (or returns the cached) asset of kind T at a content-relative path.
    // The path must stay inside the content folder; errors are written to `error`.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, std::string& error) {
        return std::dynamic_pointer_cast<T>(LoadAs(typeid(T), path, error, [] { return std::make_shared<T>(); }));
    }

    const std::filesystem::path& root() const { return root_; }

private:
    std::shared_ptr<Asset> LoadAs(std::type_index kind, const std::string& path, std::string& error,
                                  const std::function<std::shared_ptr<Asset>()>& makeDefault);

    static std::unordered_map<std::type_index, SharedLoader>& SharedLoaders();

    std::filesystem::path root_;
    std::unordered_map<std::type_index, Loader> loaders_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;  // key: kind name + '|' + path
};

// Accepts only relative paths of plain names: no "..", no root, no drive.
bool IsSafeContentPath(const std::string& path);

}  // namespace engine
