#pragma once
// The cross-promotion descriptor (JSON, downloaded and cached) and what the
// list view is handed for one app.
//
//   {"Version": 1, "AppsList-Android": [{"AppTitle": "...", "IconUrl": "https://...", "Id": "com.example.app"}]}

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;  // the app's store package identifier
};

struct MoreAppsDescriptor {
    int AppsCount = 0;
    int Version = 0;
    std::vector<AppItem> Items;
};

struct ItemContainer {
    std::shared_ptr<engine::Sprite> sprite;  // none: the item shows without an icon
    std::string appName;
    std::function<void()> btnAction;
};

// At most this many apps are taken from a descriptor (each has an icon cache file).
inline constexpr int kMaxPromotedApps = 64;

// Nothing when the text is not a descriptor: not JSON, "Version" not an
// integer, "AppsList-Android" not an array of objects with text fields, or
// more than kMaxPromotedApps apps. `problem` then says which.
std::optional<MoreAppsDescriptor> ParseMoreAppsDescriptor(const std::string& json, std::string& problem);
