/*
 * Reads descriptor text into a struct, checking that each value is present and of the right type
 * before it is converted. The result is all or nothing: one bad app entry rejects the whole list.
 * An empty app list is accepted and gives a count of 0, which callers have to handle.
 */
#include "cross_promotion/more_apps_descriptor.h"

#include <nlohmann/json.hpp>

std::optional<MoreAppsDescriptor> ParseMoreAppsDescriptor(const std::string& json, std::string& problem) {
    // The false turns parse exceptions off; bad text comes back as a discarded value instead,
    // tested next.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "text is not a JSON object";
        return std::nullopt;
    }
    const auto version = root.find("Version");
    if (version == root.end() || !version->is_number_integer()) {
        problem = "\"Version\" is not an integer";
        return std::nullopt;
    }
    const auto apps = root.find("AppsList-Android");
    if (apps == root.end() || !apps->is_array()) {
        problem = "\"AppsList-Android\" is not a list";
        return std::nullopt;
    }
    if (apps->size() > static_cast<std::size_t>(kMaxPromotedApps)) {
        problem = "list has more than " + std::to_string(kMaxPromotedApps) + " apps";
        return std::nullopt;
    }
    MoreAppsDescriptor descriptor;
    descriptor.Version = version->get<int>();
    for (std::size_t i = 0; i < apps->size(); ++i) {
        const nlohmann::json& app = (*apps)[i];
        AppItem item;
        for (auto [key, field] : {std::pair{"AppTitle", &item.AppTitle}, std::pair{"IconUrl", &item.IconUrl},
                                  std::pair{"Id", &item.Id}}) {
            // An entry that is not an object fails on the first key, so it is reported as a
            // missing AppTitle. The reported position counts from 0.
            const auto value = app.is_object() ? app.find(key) : app.end();
            if (!app.is_object() || value == app.end() || !value->is_string()) {
                problem = "app " + std::to_string(i) + ": \"" + key + "\" is not a text";
                return std::nullopt;
            }
            *field = value->get<std::string>();
        }
        descriptor.Items.push_back(std::move(item));
    }
    // Taken from the filled list, so every index from 0 to AppsCount - 1 is valid in Items.
    descriptor.AppsCount = static_cast<int>(descriptor.Items.size());
    return descriptor;
}
