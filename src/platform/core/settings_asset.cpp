/*
 * Fills a registered record from a JSON object file, gathering field errors in a list that is
 * joined into one message; the read succeeds only if that list stays empty.
 */
#include "platform/core/settings_asset.h"

#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/json_file.h"
#include "platform/core/read_context.h"

namespace engine {

bool ReadSettingsFile(const std::filesystem::path& file, const TypeInfo* type, void* asset, AssetStore& store,
                      std::string& error) {
    const auto j = ReadJsonObjectFile(file, "settings file", error);
    if (!j) return false;
    std::vector<std::string> errors;
    std::vector<std::function<void(const IdTable&)>> fixups;  // references to objects cannot resolve here
    ReadContext ctx;
    ctx.file = "settings file '" + file.string() + "'";  // errors read "settings file 'F': .Field: ..."
    ctx.errors = &errors;
    ctx.assets = &store;
    ctx.fixups = &fixups;
    ReadRecord(type, asset, *j, ctx);
    // Fixups are known only after the fields are read. Nothing here runs them, so a single one
    // fails the file.
    if (!fixups.empty()) ctx.Error("refers to scene objects, which a settings file cannot");
    error = JoinErrors(errors);
    return errors.empty();
}

}  // namespace engine
