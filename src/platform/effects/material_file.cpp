/*
 * Builds a Material from a JSON file, all or nothing. ReadProperties fills the material and
 * gathers the faults in a list instead of stopping at the first, so one load can report several.
 * ReadMaterialFile then returns the material only if that list passes NoFileErrors.
 */
#include "platform/effects/material_file.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/json_file.h"
#include "platform/effects/material.h"

namespace engine {

namespace {

using nlohmann::json;

// Valid entries are set on m even when others fail, so the caller must discard m if errors were
// added.
void ReadProperties(const json& j, Material& m, AssetStore& assets, std::vector<std::string>& errors) {
    for (const auto& [key, value] : j.items()) {
        if (key != "floats" && key != "colors" && key != "textures") {
            errors.push_back("unknown key \"" + key + "\" (expected floats, colors, textures)");
            continue;
        }
        if (!value.is_object()) {
            errors.push_back(key + ": expected an object of property names");
            continue;
        }
        for (const auto& [name, v] : value.items()) {
            // Prefixes a fault with its place in the file, such as "floats._Alpha: ".
            const std::string where = key + "." + name + ": ";
            if (key == "floats") {
                if (v.is_number()) m.SetFloat(name, v.get<float>());
                else errors.push_back(where + "expected a number");
            } else if (key == "colors") {
                std::vector<std::string> colorErrors;
                // The codec reports into a list of its own, so an empty list means this colour was
                // read, whatever failed before it. Its messages are replaced by the single one
                // below.
                ReadContext ctx;
                ctx.errors = &colorErrors;
                Color c;
                FieldCodec<Color>::Read(v, c, ctx);
                if (colorErrors.empty()) m.SetColor(name, c);
                else errors.push_back(where + "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
            } else if (!v.is_string()) {
                // Only "textures" can reach this branch, since other keys were turned away at the
                // top of the loop.
                errors.push_back(where + "expected a picture path");
            } else {
                std::string error;
                auto sprite = assets.Load<Sprite>(v.get<std::string>(), error);
                if (sprite) m.SetTexture(name, std::move(sprite));
                else errors.push_back(where + error);
            }
        }
    }
}

}  // namespace

std::shared_ptr<Material> ReadMaterialFile(const std::filesystem::path& file, AssetStore& assets,
                                           std::string& error) {
    const auto j = ReadJsonObjectFile(file, "material file", error);
    if (!j) return nullptr;
    auto material = std::make_shared<Material>();
    std::vector<std::string> errors;
    ReadProperties(*j, *material, assets, errors);
    // Returning here releases the partly filled material, so callers don't see one with entries
    // missing.
    if (!NoFileErrors(errors, file, "material file", error)) return nullptr;
    return material;
}

}  // namespace engine
