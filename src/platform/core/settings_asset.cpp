#include "platform/core/settings_asset.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/read_context.h"

namespace engine {

bool ReadSettingsFile(const std::filesystem::path& file, const TypeInfo* type, void* asset, AssetStore& store,
                      std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "settings file '" + file.string() + "' is missing or unreadable";
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> errors;
    std::vector<std::function<void(const IdTable&)>> fixups;  // references to objects cannot resolve here
    ReadContext ctx;
    ctx.file = file.string();
    ctx.errors = &errors;
    ctx.assets = &store;
    ctx.fixups = &fixups;
    if (j.is_discarded()) errors.push_back("settings file '" + file.string() + "' is not JSON");
    else ReadRecord(type, asset, j, ctx);
    if (!fixups.empty()) errors.push_back("settings file '" + file.string() + "' refers to scene objects");
    if (errors.empty()) return true;
    error = errors.front();
    for (std::size_t i = 1; i < errors.size(); ++i) error += "; " + errors[i];
    return false;
}

}  // namespace engine
