#pragma once
// Settings assets: shared records kept in content files (a JSON object whose
// keys are the fields the type registers), referenced from scenes like any
// asset ({"asset": "settings/NAME.json"}). One instance per file is shared by
// every object that names it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/registry.h"

namespace engine {

// Reads the fields of the registered record `type` from `file` into `asset`;
// false (and `error` naming the file and field) when the file is not such a record.
bool ReadSettingsFile(const std::filesystem::path& file, const TypeInfo* type, void* asset, AssetStore& store,
                      std::string& error);

// Makes every asset store load T (an Asset registered as a record) from such files.
template <class T>
void RegisterSettingsAsset() {
    AssetStore::SetSharedLoader<T>(
        [](const std::filesystem::path& file, AssetStore& store, std::string& error) -> std::shared_ptr<Asset> {
            auto asset = std::make_shared<T>();
            if (!ReadSettingsFile(file, Registry::Global().Find<T>(), asset.get(), store, error)) return nullptr;
            return asset;
        });
}

}  // namespace engine
