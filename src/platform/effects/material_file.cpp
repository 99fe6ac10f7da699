#include "platform/effects/material_file.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_codec.h"
#include "platform/effects/material.h"

namespace engine {

namespace {

using nlohmann::json;

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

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
            const std::string where = key + "." + name + ": ";
            if (key == "floats") {
                if (v.is_number()) m.SetFloat(name, v.get<float>());
                else errors.push_back(where + "expected a number");
            } else if (key == "colors") {
                std::vector<std::string> colorErrors;
                ReadContext ctx;
                ctx.errors = &colorErrors;
                Color c;
                FieldCodec<Color>::Read(v, c, ctx);
                if (colorErrors.empty()) m.SetColor(name, c);
                else errors.push_back(where + "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
            } else if (!v.is_string()) {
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
    std::ifstream in(file);
    if (!in) {
        error = "material file '" + file.string() + "' is missing or unreadable";
        return nullptr;
    }
    const json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "material file '" + file.string() + "' is not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    std::vector<std::string> errors;
    ReadProperties(j, *material, assets, errors);
    if (!errors.empty()) {
        error = "material file '" + file.string() + "': " + Joined(errors);
        return nullptr;
    }
    return material;
}

}  // namespace engine
